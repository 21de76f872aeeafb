#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace bs {

// One store's file. Writes go to a temporary file of a unique name beside it
// that is synced and renamed over the old one, so a crash at any moment leaves
// the old or the new file, never a mix.
class StoreFile {
 public:
  // Missing: no such file, a fresh install. Unreadable: the file is there but
  // cannot be read (no permission, not a regular file, too large), which says
  // nothing about its contents.
  enum class ReadStatus { Ok, Missing, Unreadable };

  // No store comes anywhere near this; a larger file is not read at all.
  static constexpr std::size_t kMaxBytes = std::size_t{64} << 20;

  StoreFile() = default;
  explicit StoreFile(std::filesystem::path path);

  const std::filesystem::path& path() const { return path_; }
  const std::filesystem::path& folder() const { return folder_; }  // path's parent; empty for a bare name

  // The whole file into `bytes`; on Unreadable, `error` tells why.
  ReadStatus Read(std::string& bytes, std::string& error) const;
  // false, with `error` set, when the new contents could not be made durable.
  bool Write(std::string_view bytes, std::string& error) const;
  // Renames the file to "<name>.corrupt-<UTC time>" (with a counter when that
  // name is taken, so an earlier one is never overwritten). The new path, or
  // nullopt with `error` set.
  std::optional<std::filesystem::path> MoveAside(std::string& error) const;
  // Keeps `bytes` (the file's contents as read) under such a name, leaving
  // the file in place.
  std::optional<std::filesystem::path> CopyAside(std::string_view bytes, std::string& error) const;
  // Removes the temporary files killed saves left beside the store. Only for
  // the data folder's owner: another process's save in progress would go too.
  void RemoveLeftovers() const;

 private:
  std::filesystem::path FreeAsideName() const;

  // Worked out once: a save at every win should cost no allocation for them.
  std::filesystem::path path_, folder_;
  std::string tempPattern_;   // the temporary file's name, before mkostemp fills in its XXXXXX
  mutable std::string temp_;  // the last write's temporary file, keeping its room
};

}  // namespace bs
