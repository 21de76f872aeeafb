/*
 * Settles which folder Paths::DataDir() names for the run: the player's own under a lock, an empty
 * scratch folder, or a scratch copy of the stores. Both scratch ways note the old folder in
 * before_ before they switch the path, and the destructor undoes the switch. Application.cpp makes
 * this object before the Runtime, so it goes after the Runtime and the folder outlasts the run.
 */
#include "platform/app/DataFolder.h"

#include <system_error>

#include "platform/core/Log.h"
#include "platform/prefs/InstallKeyFile.h"
#include "platform/prefs/PlainPrefs.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/prefs/SecurePrefs.h"

namespace bs {

DataFolder::~DataFolder() {
  // Without a scratch folder the path was never switched and before_ is empty, so there is nothing
  // to put back.
  if (!scratch_) return;
  std::error_code ignored;
  std::filesystem::remove_all(*scratch_, ignored);
  Paths::SetDataDir(before_);
}

bool DataFolder::MakeScratch() {
  std::string error;
  scratch_ = Paths::MakeScratchDir("bankshot-run-", error);
  if (!scratch_) Log::Error("cannot make a folder for this run's saves: " + error);
  return scratch_.has_value();
}

bool DataFolder::UseScratch() {
  if (!MakeScratch()) return false;
  before_ = Paths::DataDir();
  Paths::SetDataDir(*scratch_);
  return true;
}

bool DataFolder::Claim(bool headless) {
  const std::filesystem::path dir = Paths::DataDir();
  if (dir.empty()) {
    // Saves relative to wherever the game was started would be lost.
    Log::Error(
        "no folder to keep the saves in: XDG_DATA_HOME and HOME are not set and the user has no home folder; "
        "name one with --data-dir");
    return false;
  }
  lock_.emplace(dir);
  std::string why;
  switch (lock_->status()) {
    case DataDirLock::Status::Held:
      // lock_ keeps its value here, so the lock lasts as long as this object.
      return true;
    case DataDirLock::Status::Unlockable:
      // Unlocked, two games would overwrite each other's coins.
      why = "cannot be locked (" + lock_->error() + ")";
      break;
    case DataDirLock::Status::InUse:
      why = "are in use by another running game";
      break;
  }
  lock_.reset();
  if (!headless) {
    Log::Error("the saves in " + dir.string() + " " + why + "; close any other game on them and start again");
    return false;
  }
  if (!MakeScratch()) return false;
  // Only the stores and their key: the analytics log is written, never read back.
  const std::string previous = PrefsStore::kPreviousSuffix;
  for (const std::string& name :
       {std::string(PlainPrefs::kFileName), PlainPrefs::kFileName + previous, std::string(SecurePrefs::kFileName),
        SecurePrefs::kFileName + previous, std::string(InstallKeyFile::kFileName)}) {
    std::error_code ec;
    // A store that does not exist yet is skipped silently; a copy that fails costs a warning, and
    // the run goes on without that file.
    if (!std::filesystem::is_regular_file(dir / name, ec)) continue;
    if (!std::filesystem::copy_file(dir / name, *scratch_ / name, ec))
      Log::Warning("cannot copy " + (dir / name).string() + ": " + ec.message());
  }
  before_ = dir;
  Paths::SetDataDir(*scratch_);
  Log::Warning("the saves in " + dir.string() + " " + why +
               "; this headless run plays on a copy of them and saves nothing");
  return true;
}

}  // namespace bs
