#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct SDL_RWops;

namespace bs {

// The one way shipped content (scenes, maps, templates, art, sounds, fonts,
// configs) is read. It goes through SDL's RWops, which read a file here and,
// on a phone, a relative name from the package's assets, where there is no
// path to open. Callers name files under Paths::ContentDir(), as they would
// open them, so the same names work on both.
class AssetReader {
 public:
  // Nothing shipped comes near this; a larger file is refused unread.
  static constexpr std::size_t kMaxBytes = 64u << 20;

  // A stream for a decoder (images, sounds, fonts), or null with `error`
  // set to a phrase for a log line.
  static SDL_RWops* Open(const std::filesystem::path& file, std::string& error);

  // True when the file is there to be read (a folder is not).
  static bool Exists(const std::filesystem::path& file);

  // The files in a content folder (and below it with `recursive`), sorted;
  // nullopt with `error` set when it cannot be listed, kNoFolder when there
  // is none. A phone's package has no listing of its own, so there this is
  // the one place that would read a list made when the package is built.
  static constexpr const char* kNoFolder = "there is no such folder";
  static std::optional<std::vector<std::filesystem::path>> List(const std::filesystem::path& folder, bool recursive,
                                                                std::string& error);

  // The whole file, or nullopt with `error` set.
  static std::optional<std::string> Read(const std::filesystem::path& file, std::string& error,
                                         std::size_t maxBytes = kMaxBytes);
};

}  // namespace bs
