#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace bs {

// Where the game keeps what outlives a run (saves, device id, analytics) and
// where it reads its content from.
class Paths {
 public:
  // SDL's preference path for the game ($XDG_DATA_HOME/bankshot, else
  // ~/.local/share/bankshot here, HOME or the user's home in the password
  // database; the app's storage on a phone), unless overridden (--data-dir).
  // Empty when there is no such folder.
  static std::filesystem::path DataDir();
  static void SetDataDir(std::filesystem::path dir);
  // Changes with every SetDataDir, so that a path kept under the data folder
  // is known to be still right without asking for the folder again.
  static std::uint64_t DataDirGeneration();

  // The content folder (project.json, scenes, levels, art). Defaults to the
  // folder the build was configured with.
  static std::filesystem::path ContentDir();
  static void SetContentDir(std::filesystem::path dir);

  // Makes sure a directory exists; false (and an error line) when it cannot.
  static bool EnsureDir(const std::filesystem::path& dir);

  // A new folder of a unique name in the temporary directory, made so that
  // it cannot have existed before (only this user can enter it); nullopt,
  // with `error` set, when it cannot be made.
  static std::optional<std::filesystem::path> MakeScratchDir(std::string_view prefix, std::string& error);

  // Opens a file the game writes, truncated or for appending, refusing a
  // symbolic link in its place: nobody can point the game's writes at a
  // file of their choosing. A descriptor, or -1 with errno set.
  static int OpenForWriting(const std::filesystem::path& file, bool append);
  // Writes the whole of `bytes` through OpenForWriting; false, with `error`
  // set, when any of it did not reach the file.
  static bool WriteFile(const std::filesystem::path& file, std::string_view bytes, bool append, std::string& error);
};

// An exclusive lock on a data folder, held while the object lives, so that
// two running games never load and rewrite the same saves.
class DataDirLock {
 public:
  enum class Status {
    Held,       // this process owns the folder
    InUse,      // another running process holds it
    Unlockable  // the folder or its lock file cannot be had (error() tells why)
  };

  explicit DataDirLock(const std::filesystem::path& dir);
  ~DataDirLock();
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;

  Status status() const { return status_; }
  const std::string& error() const { return error_; }

  // The lock's file in a data folder; it is left in place.
  static constexpr const char* kFileName = ".lock";

 private:
  int fd_ = -1;
  Status status_ = Status::Unlockable;
  std::string error_;
};

}  // namespace bs
