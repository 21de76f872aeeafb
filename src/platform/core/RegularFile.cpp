/*
 * Reads whole files with a size cap, turning failures into a status and a message. Open checks the
 * descriptor it has already opened, not the path, so the file that was inspected is the one that
 * gets read. Read builds on Open, closes the descriptor on each way out, and hands back bytes only
 * when the whole file fitted.
 */
#include "platform/core/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace bs {
namespace {

std::string Describe(const std::string& what, const std::filesystem::path& path, int err) {
  return what + " " + path.string() + ": " + std::strerror(err);
}

std::string TooLarge(const std::filesystem::path& path, std::size_t maxBytes) {
  // A cap of 5242880 reads as "5 MB", one of 1000 as "1000 bytes".
  return maxBytes >= (std::size_t{1} << 20)
             ? path.string() + " is larger than " + std::to_string(maxBytes >> 20) + " MB"
             : path.string() + " is larger than " + std::to_string(maxBytes) + " bytes";
}

}  // namespace

int RegularFile::Open(const std::filesystem::path& file, Status& status, std::string& error) {
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    // ENOTDIR means that a parent in the path is not a folder, so nothing can exist there either.
    status = errno == ENOENT || errno == ENOTDIR ? Status::Missing : Status::Unreadable;
    error = status == Status::Missing ? file.string() + ": no such file" : Describe("cannot open", file, errno);
    return -1;
  }
  struct stat st {};
  const bool inspected = ::fstat(fd, &st) == 0;
  // A directory can be opened read-only, so it is this check that turns it away.
  if (!inspected || !S_ISREG(st.st_mode)) {
    // Built before the close, which may overwrite errno.
    error = inspected ? file.string() + " is not a regular file" : Describe("cannot inspect", file, errno);
    ::close(fd);
    status = Status::Unreadable;
    return -1;
  }
  // Regular files never block; what reads it next expects a plain descriptor.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  status = Status::Ok;
  return fd;
}

RegularFile::Status RegularFile::Read(const std::filesystem::path& file, std::size_t maxBytes, std::string& bytes,
                                      std::string& error) {
  bytes.clear();
  Status status = Status::Ok;
  int fd = Open(file, status, error);
  if (fd < 0) return status;
  struct stat st {};
  // Spares reading a file already known to be too large; exactly maxBytes is still accepted. If
  // fstat fails, the loop below enforces the cap by itself.
  if (::fstat(fd, &st) == 0 && static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
    ::close(fd);
    error = TooLarge(file, maxBytes);
    return Status::Unreadable;
  }
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      // A signal interrupted the read before any data came, so it is simply tried again.
      if (errno == EINTR) continue;
      error = Describe("cannot read", file, errno);
      ::close(fd);
      bytes.clear();
      return Status::Unreadable;
    }
    bytes.append(buffer, static_cast<std::size_t>(n));
    // It may grow while being read.
    if (bytes.size() > maxBytes) {
      ::close(fd);
      error = TooLarge(file, maxBytes);
      bytes.clear();
      return Status::Unreadable;
    }
  }
  ::close(fd);
  return Status::Ok;
}

}  // namespace bs
