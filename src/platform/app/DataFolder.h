#pragma once

#include <filesystem>
#include <optional>

#include "platform/core/Paths.h"

namespace bs {

// The data folder a run plays on, held for the whole run.
//
// A run owns Paths::DataDir() through its lock. When another running game
// holds it, the window game is refused (two games would overwrite each
// other's coins), and a headless run plays on a private copy of the stores,
// removed afterwards, so that tests and tools can run beside a game or each
// other: what such a run saves is never seen again.
class DataFolder {
 public:
  DataFolder() = default;
  ~DataFolder();
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;

  // Locks the data folder, or settles on a copy as above. False, with an
  // error line, when the run cannot go on.
  bool Claim(bool headless);
  // Plays on empty saves in a folder of its own, removed afterwards.
  bool UseScratch();

  // True when this run plays on a folder that goes with it.
  bool scratch() const { return scratch_.has_value(); }

 private:
  bool MakeScratch();

  std::optional<DataDirLock> lock_;
  std::optional<std::filesystem::path> scratch_;
  std::filesystem::path before_;  // the data folder to go back to
};

}  // namespace bs
