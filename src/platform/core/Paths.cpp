#include "platform/core/Paths.h"

#include <fcntl.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#ifdef __ANDROID__
#include <SDL_filesystem.h>
#include <SDL_stdinc.h>
#endif

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

#include "platform/core/Log.h"

#ifndef BANKSHOT_CONTENT_DIR
#define BANKSHOT_CONTENT_DIR "content"
#endif

namespace bs {
namespace {

// Built on first use, so it is ready even when called during another file's static initialisation.
// An empty path means no override.
std::filesystem::path& DataOverride() {
  static std::filesystem::path dir;
  return dir;
}

// Starts at 1, so a cache that begins at 0 counts as stale on its first check.
std::uint64_t dataDirGeneration = 1;

std::filesystem::path& ContentOverride() {
  static std::filesystem::path dir;
  return dir;
}

}  // namespace

std::filesystem::path Paths::DataDir() {
  if (!DataOverride().empty()) return DataOverride();
#ifdef __ANDROID__
  // SDL's preference path: the app's own internal storage.
  if (char* pref = SDL_GetPrefPath("", "bankshot")) {
    std::filesystem::path dir = std::filesystem::path(pref).parent_path();  // without the closing slash
    SDL_free(pref);
    return dir;
  }
#else
  // The same folder SDL's preference path names here, worked out without
  // SDL, which would make the folder: a run that only asks where the saves
  // are must not leave an empty one behind.
  // A relative XDG_DATA_HOME is to be ignored, by the XDG base directory rules.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
    return std::filesystem::path(xdg) / "bankshot";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "bankshot";
  // Without HOME (a service, a cron job) the user's home from the password
  // database: never a folder relative to wherever the game was started.
  std::vector<char> buffer(16384);
  struct passwd entry {};
  struct passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
      found->pw_dir[0] == '/')
    return std::filesystem::path(found->pw_dir) / ".local" / "share" / "bankshot";
#endif
  return {};
}

void Paths::SetDataDir(std::filesystem::path dir) {
  DataOverride() = std::move(dir);
  ++dataDirGeneration;
}

std::uint64_t Paths::DataDirGeneration() { return dataDirGeneration; }

std::filesystem::path Paths::ContentDir() {
  if (!ContentOverride().empty()) return ContentOverride();
  return std::filesystem::path(BANKSHOT_CONTENT_DIR);
}

void Paths::SetContentDir(std::filesystem::path dir) { ContentOverride() = std::move(dir); }

bool Paths::EnsureDir(const std::filesystem::path& dir) {
  std::error_code ec;
  // The return value is also false for a folder that already exists, so only the error code tells
  // failure.
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    Log::Error("cannot create directory " + dir.string() + ": " + ec.message());
    return false;
  }
  return true;
}

std::optional<std::filesystem::path> Paths::MakeScratchDir(std::string_view prefix, std::string& error) {
  std::error_code ec;
  std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
  if (ec) temp = "/tmp";
  // mkdtemp replaces the six X characters in place, so the string must be writable and holds the
  // real name afterwards: prefix "run-" under /tmp goes in as /tmp/run-XXXXXX.
  std::string pattern = (temp / (std::string(prefix) + "XXXXXX")).string();
  if (!::mkdtemp(pattern.data())) {
    error = "cannot make a folder in " + temp.string() + ": " + std::strerror(errno);
    return std::nullopt;
  }
  return std::filesystem::path(pattern);
}

int Paths::OpenForWriting(const std::filesystem::path& file, bool append) {
  // Not blocking on the open: a FIFO without a reader is an error at once,
  // not a run that hangs.
  int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | (append ? O_APPEND : O_TRUNC);
  int fd = ::open(file.c_str(), flags, 0666);
  if (fd >= 0) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

bool Paths::WriteFile(const std::filesystem::path& file, std::string_view bytes, bool append, std::string& error) {
  int fd = OpenForWriting(file, append);
  if (fd < 0) {
    error = "cannot open " + file.string() + ": " + std::strerror(errno);
    return false;
  }
  // One write may take only part of the data: if it takes 4 of 10 bytes, the next round sends the
  // other 6. Empty input skips the loop, but the open has already created or truncated the file.
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = "cannot write " + file.string() + ": " + std::strerror(errno);
      ::close(fd);
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  // Some file systems report a failed write only at close, so its result counts as well.
  if (::close(fd) != 0) {
    error = "cannot write " + file.string() + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

DataDirLock::DataDirLock(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    error_ = "cannot create " + dir.string() + ": " + ec.message();
    return;
  }
  const std::filesystem::path file = dir / kFileName;
  fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
  if (fd_ < 0) {
    error_ = "cannot open " + file.string() + ": " + std::strerror(errno);
    return;
  }
  // A lock of the open file: the system drops it when the process ends, however it ends.
  while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    // EWOULDBLOCK means another open of the file holds the lock, which can also be a second
    // DataDirLock in this process. That is an expected outcome, so error_ stays empty for it.
    status_ = errno == EWOULDBLOCK ? Status::InUse : Status::Unlockable;
    if (status_ == Status::Unlockable) error_ = "cannot lock " + file.string() + ": " + std::strerror(errno);
    return;
  }
  status_ = Status::Held;
}

DataDirLock::~DataDirLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace bs
