/*
 * Keeps an install key in a small fixed-size binary file and makes one when the file is missing.
 * LoadOrMake reads and decodes the file, or publishes a random key with a save count of 0, and
 * remembers the result in key_. NoteSave needs that remembered key: it writes the whole file again
 * with a new count. Both go through Publish, which either refuses to displace an existing file or
 * replaces it in one step.
 */
#include "platform/prefs/InstallKeyFile.h"

#include <fcntl.h>
#include <sodium.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/Paths.h"
#include "platform/prefs/StoreFile.h"

namespace bs {
namespace {

constexpr char kMagic[4] = {'B', 'S', 'I', 'K'};
constexpr unsigned char kVersion = 1;
constexpr std::size_t kCountSize = 8;
// 4 + 1 + 8 + 16 + 32 = 61 bytes; Decode turns down any other length, so its fixed offsets stay
// inside the buffer.
constexpr std::size_t kSize = sizeof kMagic + 1 + kCountSize + sizeof InstallKey::id + sizeof InstallKey::key;

// Magic, version, the count of saves (little-endian), the identity, the key.
std::string Encode(const InstallKey& key, std::uint64_t saves) {
  std::string bytes(kMagic, sizeof kMagic);
  bytes += static_cast<char>(kVersion);
  // Lowest byte first, whatever the machine's byte order: 258 is stored as 2, 1, then six zeros.
  for (std::size_t i = 0; i < kCountSize; ++i) bytes += static_cast<char>((saves >> (8 * i)) & 0xFF);
  bytes.append(reinterpret_cast<const char*>(key.id.data()), key.id.size());
  bytes.append(reinterpret_cast<const char*>(key.key.data()), key.key.size());
  return bytes;
}

// Returns nullptr with `error` set for a wrong length, magic or version. The length is tested
// first, so the later reads in the condition have bytes to look at.
std::shared_ptr<const InstallKey> Decode(const std::string& bytes, const std::filesystem::path& path,
                                         std::string& error) {
  if (bytes.size() != kSize || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0 ||
      static_cast<unsigned char>(bytes[sizeof kMagic]) != kVersion) {
    error = path.string() + " is not an install key file";
    return nullptr;
  }
  auto key = std::make_shared<InstallKey>();
  const char* at = bytes.data() + sizeof kMagic + 1;
  // The cast through unsigned char keeps a byte of 0x80 or more from being sign-extended over the
  // higher bits of the count.
  for (std::size_t i = 0; i < kCountSize; ++i)
    key->saves |= static_cast<std::uint64_t>(static_cast<unsigned char>(at[i])) << (8 * i);
  at += kCountSize;
  std::memcpy(key->id.data(), at, key->id.size());
  std::memcpy(key->key.data(), at + key->id.size(), key->key.size());
  return key;
}

// Written whole to a private temporary file, then linked into place (or, for
// `replace`, renamed over the old one): a crash leaves no half key, and of two
// first starts at once only one key wins.
bool Publish(const std::filesystem::path& path, const std::string& bytes, bool replace, bool& lost,
             std::string& error) {
  // The temporary file sits beside the target because neither link nor rename works across file
  // systems.
  std::string temp = path.string() + ".tmp-XXXXXX";
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);  // mode 0600
  if (fd < 0) {
    error = "cannot create " + temp + ": " + std::strerror(errno);
    return false;
  }
  bool written = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) && ::fsync(fd) == 0;
  int saved = errno;
  // close stands first so that the descriptor is closed even when the write failed.
  written = ::close(fd) == 0 && written;
  // link fails with EEXIST if the path is already taken, which is how a first start learns that it
  // lost; rename would overwrite the other key.
  if (written && (replace ? ::rename(temp.c_str(), path.c_str()) : ::link(temp.c_str(), path.c_str())) != 0) {
    saved = errno;
    lost = saved == EEXIST;
    written = false;
    // A file system without hard links (the browser's says EMLINK): a rename,
    // when no key came first.
    if (!replace && (saved == EPERM || saved == EOPNOTSUPP || saved == EMLINK) && ::access(path.c_str(), F_OK) != 0) {
      written = ::rename(temp.c_str(), path.c_str()) == 0;
      if (!written) saved = errno;
    }
  }
  ::unlink(temp.c_str());
  if (written) {
    // The new name must reach the disk before a store is sealed with the key.
    int dir = ::open(path.parent_path().empty() ? "." : path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened is passed over: the key still counts as written.
    if (dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
  }
  // A lost race leaves `error` alone, since the caller can go on with the winner's key.
  if (!written && !lost) error = "cannot write " + path.string() + ": " + std::strerror(saved);
  return written;
}

}  // namespace

InstallKey::~InstallKey() {
  sodium_memzero(key.data(), key.size());
  sodium_memzero(id.data(), id.size());
}

std::shared_ptr<InstallKey> InstallKey::MakeRandom() {
  auto made = std::make_shared<InstallKey>();
  randombytes_buf(made->key.data(), made->key.size());
  randombytes_buf(made->id.data(), made->id.size());
  return made;
}

std::filesystem::path InstallKeyFile::Path() const { return path_.empty() ? Paths::DataDir() / kFileName : path_; }

// Only the file gets the new number; the key object in memory keeps the count it was loaded or
// made with.
bool InstallKeyFile::NoteSave(std::uint64_t number, std::string& error) {
  if (!key_) {
    error = "no install key is loaded";
    return false;
  }
  std::string encoded = Encode(*key_, number);
  bool lost = false;
  bool published = Publish(Path(), encoded, true, lost, error);
  sodium_memzero(encoded.data(), encoded.size());
  return published;
}

std::shared_ptr<const InstallKey> InstallKeyFile::LoadOrMake(std::string& error) {
  if (sodium_init() < 0) {
    error = "the crypto library could not start";
    return nullptr;
  }
  const std::filesystem::path path = Path();
  // The second round is for a lost race: the first finds no file and loses to another start, the
  // second reads that start's key.
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::string bytes;
    switch (StoreFile(path).Read(bytes, error)) {
      case StoreFile::ReadStatus::Ok: {
        // A file that does not decode ends the call with nullptr and stays as it is; making a new
        // key over it would cut off the stores sealed with the old one.
        key_ = Decode(bytes, path, error);
        sodium_memzero(bytes.data(), bytes.size());
        return key_;
      }
      case StoreFile::ReadStatus::Unreadable:
        return nullptr;
      case StoreFile::ReadStatus::Missing:
        break;
    }
    if (!Paths::EnsureDir(path.parent_path())) {
      error = "cannot make the folder " + path.parent_path().string();
      return nullptr;
    }
    auto made = InstallKey::MakeRandom();
    std::string encoded = Encode(*made, 0);
    bool lost = false;
    bool published = Publish(path, encoded, false, lost, error);
    // The encoded copy holds the raw key, so it is wiped whether or not publishing worked.
    sodium_memzero(encoded.data(), encoded.size());
    if (published) return key_ = made;
    if (!lost) return nullptr;
    // Another first start kept its key a moment before: read that one.
  }
  error = "cannot settle on a key in " + path.string();
  return nullptr;
}

}  // namespace bs
