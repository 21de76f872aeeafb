/*
 * Keeps finished rasters on disk, one file each: a fixed header, then the rows of 4-byte pixels
 * packed without padding. Key hashes what decides the picture, the hash becomes the file name, and
 * Read and Write both find the file through it. Read accepts a file only when its size, magic,
 * dimensions and checksum all agree, and anything else counts as a miss. The folder is shared by
 * the whole process, and while it is empty nothing is read or written.
 */
#include "platform/render/RasterCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace bs {
namespace {
// Eight bytes with no terminator, so it is copied and compared by size, not as a string.
constexpr char kMagic[8] = {'B', 'S', 'R', 'A', 'S', 'T', '1', '\n'};

// Written as it lies in memory, 24 bytes without padding, so a 512 x 512 raster makes a file of 24
// + 1048576 bytes. Read checks that exact size.
struct Header {
  char magic[8];
  std::uint32_t w, h;
  std::uint64_t sum;  // of the pixels, to tell a damaged file
};

// A local static is built on first use, so the order in which other statics are set up does not
// matter.
std::filesystem::path& Folder() {
  static std::filesystem::path folder;
  return folder;
}

std::filesystem::path FileOf(std::uint64_t key) {
  // Sixteen hex digits, ".raster" and the terminator take 24 of the 32 bytes.
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.raster", static_cast<unsigned long long>(key));
  return Folder() / name;
}

// Cheap next to the raster itself (a millisecond for a phone's screen) and
// enough to tell a file cut short or scribbled on.
std::uint64_t Sum(const void* pixels, int w, int h, int pitch) {
  std::uint64_t sum = 0;
  for (int y = 0; y < h; ++y) {
    const auto* row = static_cast<const std::uint32_t*>(
        static_cast<const void*>(static_cast<const unsigned char*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitch));
    // Rotating before each addition makes the order count: pixels 1, 2 sum to 4, but 2, 1 to 5.
    // Padding between rows is left out, so the pitch may differ between writing and reading.
    for (int x = 0; x < w; ++x) sum = (sum << 1 | sum >> 63) + row[x];
  }
  return sum;
}

// One read may return fewer bytes than asked for, hence the loop; reaching the end of the file
// early is a failure.
bool ReadAll(int fd, void* to, std::size_t bytes) {
  auto* p = static_cast<char*>(to);
  while (bytes > 0) {
    ssize_t n = ::read(fd, p, bytes);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    bytes -= static_cast<std::size_t>(n);
  }
  return true;
}

bool WriteAll(int fd, const void* from, std::size_t bytes) {
  const auto* p = static_cast<const char*>(from);
  while (bytes > 0) {
    ssize_t n = ::write(fd, p, bytes);
    if (n < 0 && errno == EINTR) continue;
    // A write that takes nothing fails too, or the loop might never end.
    if (n <= 0) return false;
    p += n;
    bytes -= static_cast<std::size_t>(n);
  }
  return true;
}

// Only the newest files stay.
void Prune() {
  std::error_code ec;
  std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::path>> files;
  // If the folder cannot be opened, the error code leaves an empty range and nothing is pruned.
  for (const auto& entry : std::filesystem::directory_iterator(Folder(), ec))
    if (entry.path().extension() == ".raster") files.emplace_back(entry.last_write_time(ec), entry.path());
  if (files.size() <= static_cast<std::size_t>(RasterCache::kMaxFiles)) return;
  std::sort(files.begin(), files.end());
  // Oldest first: of 14 files, 0 and 1 go and 12 stay.
  for (std::size_t i = 0; i + RasterCache::kMaxFiles < files.size(); ++i) std::filesystem::remove(files[i].second, ec);
}
}  // namespace

void RasterCache::SetFolder(std::filesystem::path folder) { Folder() = std::move(folder); }
const std::filesystem::path& RasterCache::folder() { return Folder(); }

// Widened before multiplying so that large sizes do not overflow an int.
bool RasterCache::Wanted(int w, int h) { return !Folder().empty() && static_cast<std::int64_t>(w) * h >= kMinPixels; }

std::uint64_t RasterCache::Key(std::string_view source, int w, int h, bool mirrored, std::uint32_t tint) {
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  auto mix = [&](const void* data, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) hash = (hash ^ static_cast<const unsigned char*>(data)[i]) * 1099511628211ull;
  };
  mix(source.data(), source.size());
  const std::uint32_t shape[4] = {static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h), mirrored ? 1u : 0u,
                                  tint};
  mix(shape, sizeof shape);
  return hash;
}

// The pixels are summed only once they are in the caller's buffer, so after a false return it may
// hold part or all of a bad raster.
bool RasterCache::Read(std::uint64_t key, int w, int h, void* pixels, int pitch) {
  if (Folder().empty()) return false;
  // Not blocking: something other than a file in its place (a pipe) is no raster.
  const int fd = ::open(FileOf(key).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return false;
  Header header{};
  struct stat st {};
  const std::size_t row = static_cast<std::size_t>(w) * 4;
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
            static_cast<std::uint64_t>(st.st_size) == sizeof header + row * static_cast<std::size_t>(h) &&
            ReadAll(fd, &header, sizeof header) && std::memcmp(header.magic, kMagic, sizeof kMagic) == 0 &&
            header.w == static_cast<std::uint32_t>(w) && header.h == static_cast<std::uint32_t>(h);
  for (int y = 0; ok && y < h; ++y)
    ok = ReadAll(fd, static_cast<unsigned char*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitch, row);
  ::close(fd);
  return ok && Sum(pixels, w, h, pitch) == header.sum;
}

void RasterCache::Write(std::uint64_t key, int w, int h, const void* pixels, int pitch) {
  if (Folder().empty() || !Paths::EnsureDir(Folder())) return;
  const std::filesystem::path file = FileOf(key);
  std::filesystem::path aside = file;
  // The process id keeps two running copies from writing into the same unfinished file.
  aside += ".tmp-" + std::to_string(::getpid());
  Header header{};
  std::memcpy(header.magic, kMagic, sizeof kMagic);
  header.w = static_cast<std::uint32_t>(w);
  header.h = static_cast<std::uint32_t>(h);
  header.sum = Sum(pixels, w, h, pitch);
  const int fd = Paths::OpenForWriting(aside, false);
  bool ok = fd >= 0 && WriteAll(fd, &header, sizeof header);
  for (int y = 0; ok && y < h; ++y)
    ok = WriteAll(fd, static_cast<const unsigned char*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitch,
                  static_cast<std::size_t>(w) * 4);
  // Taken before close, which can overwrite errno.
  std::string why = ok ? "" : std::strerror(errno);
  // Close can report a write error that came late, so the file is renamed only after it succeeds.
  if (fd >= 0 && ::close(fd) != 0 && ok) {
    ok = false;
    why = std::strerror(errno);
  }
  std::error_code ec;
  if (ok) std::filesystem::rename(aside, file, ec);
  if (!ok || ec) {
    // The message is read first because the remove below reuses ec.
    if (ec) why = ec.message();
    std::filesystem::remove(aside, ec);
    static bool told = false;
    if (!told) Log::Warning("cannot keep a raster in " + Folder().string() + ": " + why);
    told = true;
    return;
  }
  Prune();
}

}  // namespace bs
