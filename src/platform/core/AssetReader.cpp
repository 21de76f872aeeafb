#include "platform/core/AssetReader.h"

#include <SDL_error.h>
#include <SDL_rwops.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "platform/core/RegularFile.h"

namespace bs {

SDL_RWops* AssetReader::Open(const std::filesystem::path& file, std::string& error) {
  // A file here is opened by us, so that a FIFO or a device in its place is
  // refused rather than waited on or read without end; only a name that is
  // no file (a phone's packaged asset) goes to SDL.
  RegularFile::Status status = RegularFile::Status::Ok;
  std::string why;
  const int fd = RegularFile::Open(file, status, why);
  if (status == RegularFile::Status::Unreadable) {
    error = why.ends_with("is not a regular file") ? "it is not a regular file" : "cannot read the file";
    return nullptr;
  }
  if (fd >= 0) {
    FILE* stream = ::fdopen(fd, "rb");
    SDL_RWops* rw = stream ? SDL_RWFromFP(stream, SDL_TRUE) : nullptr;
    if (!rw) {
      if (stream)
        std::fclose(stream);
      else
        ::close(fd);
      error = "cannot read the file";
    }
    return rw;
  }
  SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
  if (!rw) error = "the file does not exist";
  return rw;
}

bool AssetReader::Exists(const std::filesystem::path& file) {
  std::string error;
  SDL_RWops* rw = Open(file, error);
  if (!rw) return false;
  // A folder opens too, but gives no byte.
  char probe = 0;
  // An empty file has no byte to give, so size zero counts as readable without a probe.
  const bool readable = SDL_RWsize(rw) == 0 || SDL_RWread(rw, &probe, 1, 1) == 1;
  SDL_RWclose(rw);
  return readable;
}

std::optional<std::vector<std::filesystem::path>> AssetReader::List(const std::filesystem::path& folder, bool recursive,
                                                                    std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    // A path that names a plain file leaves ec clear and so gets kNoFolder too. Other failures
    // keep the system's own message.
    error = ec && ec != std::errc::no_such_file_or_directory ? ec.message() : kNoFolder;
    return std::nullopt;
  }
  std::vector<fs::path> files;
  // Generic because the recursive and flat iterators are different types; a default-constructed
  // iterator of either marks the end. If opening the folder fails, ec is already set and the loop
  // does not run.
  auto take = [&](auto it) {
    for (const auto end = decltype(it)(); !ec && it != end; it.increment(ec))
      if (it->is_regular_file(ec)) files.push_back(it->path());
  };
  if (recursive)
    take(fs::recursive_directory_iterator(folder, ec));
  else
    take(fs::directory_iterator(folder, ec));
  if (ec) {
    error = ec.message();
    return std::nullopt;
  }
  // Directory order is unspecified, so sorting gives callers the same order on each run.
  std::sort(files.begin(), files.end());
  return files;
}

std::optional<std::string> AssetReader::Read(const std::filesystem::path& file, std::string& error,
                                             std::size_t maxBytes) {
  SDL_RWops* rw = Open(file, error);
  if (!rw) return std::nullopt;
  const Sint64 size = SDL_RWsize(rw);
  if (size < 0) {
    SDL_RWclose(rw);
    error = "cannot read the file";
    return std::nullopt;
  }
  // The size is checked before the buffer is allocated. A file of exactly maxBytes still passes.
  if (static_cast<std::size_t>(size) > maxBytes) {
    // A folder opens too, and tells a huge size, but gives no byte.
    char probe = 0;
    const bool readable = SDL_RWseek(rw, 0, RW_SEEK_SET) == 0 && SDL_RWread(rw, &probe, 1, 1) == 1;
    SDL_RWclose(rw);
    error = readable ? "the file is too large" : "cannot read the file";
    return std::nullopt;
  }
  std::string bytes(static_cast<std::size_t>(size), '\0');
  const std::size_t got = size == 0 ? 0 : SDL_RWread(rw, bytes.data(), 1, bytes.size());
  SDL_RWclose(rw);
  // A short read fails as a whole, so a caller does not get a partly filled buffer.
  if (got != bytes.size()) {
    error = "cannot read the file";
    return std::nullopt;
  }
  return bytes;
}

}  // namespace bs
