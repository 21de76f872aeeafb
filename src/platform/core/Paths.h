#pragma once

#include <filesystem>

namespace bs {

// Where the game keeps what outlives a run (saves, device id, analytics) and
// where it reads its content from.
class Paths {
 public:
  // $XDG_DATA_HOME/bankshot, else ~/.local/share/bankshot, unless overridden.
  static std::filesystem::path DataDir();
  static void SetDataDir(std::filesystem::path dir);

  // The content folder (project.json, scenes, levels, art). Defaults to the
  // folder the build was configured with.
  static std::filesystem::path ContentDir();
  static void SetContentDir(std::filesystem::path dir);

  // Makes sure a directory exists; false (and an error line) when it cannot.
  static bool EnsureDir(const std::filesystem::path& dir);
};

}  // namespace bs
