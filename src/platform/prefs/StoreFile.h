#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace bs {

// One store's file. Writes go to a temporary file beside it that is synced and
// renamed over the old one, so a crash at any moment leaves the old or the new
// file, never a mix.
class StoreFile {
 public:
  enum class ReadStatus { Ok, Missing, Failed };

  StoreFile() = default;
  explicit StoreFile(std::filesystem::path path) : path_(std::move(path)) {}

  const std::filesystem::path& path() const { return path_; }

  // The whole file into `bytes`; on Failed, `error` tells why.
  ReadStatus Read(std::string& bytes, std::string& error) const;
  // false, with `error` set, when the new contents could not be made durable.
  bool Write(std::string_view bytes, std::string& error) const;
  // Renames the file to "<name>.corrupt-<UTC time>" (with a counter when that
  // name is taken, so an earlier one is never overwritten). The new path, or
  // nullopt with `error` set.
  std::optional<std::filesystem::path> MoveAside(std::string& error) const;

 private:
  std::filesystem::path path_;
};

}  // namespace bs
