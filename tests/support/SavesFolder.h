#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/core/Paths.h"
#include "platform/prefs/PlainPrefs.h"
#include "platform/prefs/SecurePrefs.h"

namespace test {

// A data folder of the test's own with both stores fresh (the secure one set
// up with a test key), as a new installation has; put back when it ends.
// The level fixtures of the round and player tests play on it.
class SavesFolder {
 public:
  explicit SavesFolder(const std::string& owner)
      : path_(std::filesystem::temp_directory_path() / ("bankshot-" + owner + "-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(path_);
    bs::Paths::SetDataDir(path_);
    Restart();
  }
  ~SavesFolder() {
    bs::PlainPrefs::Restart();
    bs::SecurePrefs::Restart();
    bs::Paths::SetDataDir({});
    std::filesystem::remove_all(path_);
  }
  SavesFolder(const SavesFolder&) = delete;
  SavesFolder& operator=(const SavesFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // Forgets what the stores hold in memory, as a new run would; the next
  // reads come from the disk.
  static void Restart() {
    bs::PlainPrefs::Restart();
    bs::SecurePrefs::Restart();
    bs::SecurePrefs::Setup("0123456789abcdefghijkl", "0123456789abcdefghi");
  }

 private:
  std::filesystem::path path_;
};

}  // namespace test
