/*
 * Replaces a store's file as a whole and sets aside contents that must be kept. The order in Write
 * carries the guarantee: the data is synced and closed under a temporary name, then renamed over
 * the target, then the folder is synced. Copies kept aside go through that same Write on a second
 * StoreFile, while moving aside is a plain rename. Failures come back as text in the caller's
 * error string, and nothing is logged here.
 */
#include "platform/prefs/StoreFile.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <system_error>

#include "platform/core/RegularFile.h"

#ifdef __EMSCRIPTEN__
// web/library.js: the data folder's copy in the browser's IndexedDB follows,
// every changed file in one transaction, so a reload finds a whole save.
extern "C" void bankshot_flush_saves();
#endif

namespace bs {
namespace {

constexpr const char* kTempInfix = ".tmp-";
const std::filesystem::path kHere{"."};

std::string Describe(const std::string& what, const std::filesystem::path& path, int err) {
  return what + " " + path.string() + ": " + std::strerror(err);
}

// Closes the descriptor on every path out of a function.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Closing can report a late write error, so it is checked once on purpose.
  int Close() {
    // The descriptor is given up even when close fails. Otherwise the destructor would close the
    // number again, and by then it could belong to another open file.
    int result = ::close(fd_);
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

// One write may take fewer bytes than it was given: if 4 of 10 are taken, the loop goes round
// again with the last 6. EINTR means nothing was written yet, so the same bytes are tried again.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

}  // namespace

StoreFile::ReadStatus StoreFile::Read(std::string& bytes, std::string& error) const {
  switch (RegularFile::Read(path_, kMaxBytes, bytes, error)) {
    case RegularFile::Status::Ok:
      return ReadStatus::Ok;
    case RegularFile::Status::Missing:
      return ReadStatus::Missing;
    case RegularFile::Status::Unreadable:
      break;
  }
  return ReadStatus::Unreadable;
}

// The folder and the pattern are built from path_, not from the parameter, which has been moved
// from by then. This relies on path_ being declared first in the class.
StoreFile::StoreFile(std::filesystem::path path)
    : path_(std::move(path)), folder_(path_.parent_path()), tempPattern_(path_.string() + kTempInfix + "XXXXXX") {}

bool StoreFile::Write(std::string_view bytes, std::string& error) const {
  const std::filesystem::path& dir = folder_.empty() ? kHere : folder_;
  // Unique and created exclusively: two writers never share a temporary file,
  // and nothing planted under its name is followed.
  std::string& temp = temp_;
  // Copied afresh for each write, because mkostemp overwrites the six X's in place and needs them
  // at the end of the name. Since temp_ belongs to the object, writes on one StoreFile must not
  // overlap.
  temp = tempPattern_;
  FileDescriptor fd(::mkostemp(temp.data(), O_CLOEXEC));
  if (!fd.valid()) {
    error = Describe("cannot create", temp, errno);
    return false;
  }
  // The sync has to come before the rename, or after a power cut the new name could point to data
  // that never reached the disk. If an early step fails, the destructor still closes the
  // descriptor.
  if (!WriteAll(fd.get(), bytes) || ::fsync(fd.get()) != 0 || fd.Close() != 0) {
    error = Describe("cannot write", temp, errno);
    ::unlink(temp.c_str());
    return false;
  }
  if (::rename(temp.c_str(), path_.c_str()) != 0) {
    error = Describe("cannot rename " + temp + " to", path_, errno);
    ::unlink(temp.c_str());
    return false;
  }
  // The rename itself must reach the disk, or a power cut could undo it.
  FileDescriptor dirFd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // The rename has already happened here, so a false from this point means only that durability is
  // unconfirmed: readers already see the new contents.
  if (!dirFd.valid() || ::fsync(dirFd.get()) != 0) {
    error = Describe("cannot sync the directory", dir, errno);
    return false;
  }
#ifdef __EMSCRIPTEN__
  bankshot_flush_saves();
#endif
  return true;
}

void StoreFile::RemoveLeftovers() const {
  const std::string prefix = path_.filename().string() + kTempInfix;
  std::error_code ec;
  std::filesystem::directory_iterator it(path_.parent_path(), ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    // mkostemp fills in exactly six characters, so for secure.dat only 21-character names starting
    // with "secure.dat.tmp-" match.
    if (name.size() == prefix.size() + 6 && name.starts_with(prefix)) {
      std::error_code ignored;
      std::filesystem::remove(it->path(), ignored);
    }
  }
}

std::filesystem::path StoreFile::FreeAsideName() const {
  std::filesystem::path base = path_;
  base += ".corrupt-" + UtcStamp();
  std::filesystem::path aside = base;
  std::error_code ec;
  // The stamp counts whole seconds, so a second file set aside within the same second gets "-2",
  // and the next "-3".
  for (int n = 2; std::filesystem::exists(aside, ec); ++n) {
    aside = base;
    aside += "-" + std::to_string(n);
  }
  return aside;
}

std::optional<std::filesystem::path> StoreFile::MoveAside(std::string& error) const {
  std::filesystem::path aside = FreeAsideName();
  std::error_code ec;
  std::filesystem::rename(path_, aside, ec);
  if (ec) {
    error = "cannot rename it to " + aside.string() + ": " + ec.message();
    return std::nullopt;
  }
  return aside;
}

std::optional<std::filesystem::path> StoreFile::CopyAside(std::string_view bytes, std::string& error) const {
  std::filesystem::path aside = FreeAsideName();
  if (!StoreFile(aside).Write(bytes, error)) return std::nullopt;
  return aside;
}

}  // namespace bs
