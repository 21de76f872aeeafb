#include "platform/prefs/PrefsCipher.h"

#include <sodium.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <string>

namespace bs {
namespace {

// File layout: magic, version, nonce, then ciphertext with its tag. The magic
// and version are bound into the tag as associated data.
//
// The versions differ only in how hard the key is to derive. The first used
// 64 MiB for a quarter of a second, nearly all of a start's memory and time,
// for a password that ships with the game anyway: stores are written in the
// second, and a store of the first is still read (its key is derived only
// then) and written anew at its next save.
constexpr char kMagic[4] = {'B', 'S', 'S', 'P'};
constexpr unsigned char kVersion = 2;
constexpr unsigned char kFirstVersion = 1;

struct Derivation {
  unsigned long long opsLimit;
  std::size_t memLimit;
};
constexpr Derivation kDerivation{3, std::size_t{1} << 20};
constexpr Derivation kFirstDerivation{crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
constexpr std::size_t kHeaderSize = sizeof kMagic + 1;
constexpr std::size_t kNonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t kTagSize = crypto_aead_xchacha20poly1305_ietf_ABYTES;

static_assert(crypto_pwhash_SALTBYTES >= crypto_generichash_BYTES_MIN &&
              crypto_pwhash_SALTBYTES <= crypto_generichash_BYTES_MAX);

const unsigned char* Bytes(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }
unsigned char* Bytes(std::string& text) { return reinterpret_cast<unsigned char*>(text.data()); }

using CacheId = std::array<unsigned char, crypto_generichash_BYTES>;

// Identifies a password and salt pair without keeping either.
CacheId IdOf(std::string_view password, std::string_view salt) {
  crypto_generichash_state state;
  crypto_generichash_init(&state, nullptr, 0, crypto_generichash_BYTES);
  std::uint64_t length = password.size();
  crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(&length), sizeof length);
  crypto_generichash_update(&state, Bytes(password), password.size());
  crypto_generichash_update(&state, Bytes(salt), salt.size());
  CacheId id;
  crypto_generichash_final(&state, id.data(), id.size());
  return id;
}

}  // namespace

using KeyBytes = std::array<unsigned char, crypto_aead_xchacha20poly1305_ietf_KEYBYTES>;

namespace {
bool Derive(KeyBytes& key, std::string_view password, std::string_view salt, Derivation how) {
  // The salt has its own length; the derivation wants exactly SALTBYTES.
  unsigned char saltBytes[crypto_pwhash_SALTBYTES];
  crypto_generichash(saltBytes, sizeof saltBytes, Bytes(salt), salt.size(), nullptr, 0);
  return crypto_pwhash(key.data(), key.size(), password.data(), password.size(), saltBytes, how.opsLimit, how.memLimit,
                       crypto_pwhash_ALG_ARGON2ID13) == 0;
}
}  // namespace

struct PrefsCipher::Key {
  KeyBytes bytes{};
  // The first version's key, derived when a store of it is met; the password
  // and salt are kept for that.
  mutable std::optional<KeyBytes> first;
  std::string password, salt;
  Key() = default;
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  ~Key() {
    sodium_memzero(bytes.data(), bytes.size());
    if (first) sodium_memzero(first->data(), first->size());
    sodium_memzero(password.data(), password.size());
    sodium_memzero(salt.data(), salt.size());
  }
  const unsigned char* ForVersion(unsigned char version) const {
    if (version == kVersion) return bytes.data();
    if (!first) {
      KeyBytes key{};
      if (!Derive(key, password, salt, kFirstDerivation)) return nullptr;
      first = key;
      sodium_memzero(key.data(), key.size());
    }
    return first->data();
  }
};

std::optional<PrefsCipher> PrefsCipher::FromPassword(std::string_view password, std::string_view salt,
                                                     std::string& error) {
  if (sodium_init() < 0) {
    error = "the crypto library could not start";
    return std::nullopt;
  }
  if (password.empty() || salt.empty()) {
    error = "the password and the salt must not be empty";
    return std::nullopt;
  }
  static std::map<CacheId, std::shared_ptr<const Key>> cache;
  CacheId id = IdOf(password, salt);
  if (auto it = cache.find(id); it != cache.end()) return PrefsCipher(it->second);

  auto key = std::make_shared<Key>();
  if (!Derive(key->bytes, password, salt, kDerivation)) {
    error = "the key derivation ran out of memory";
    return std::nullopt;
  }
  key->password = password;
  key->salt = salt;
  cache.emplace(id, key);
  return PrefsCipher(std::move(key));
}

std::string PrefsCipher::Seal(std::string_view plain) const {
  std::string sealed(kHeaderSize + kNonceSize + plain.size() + kTagSize, '\0');
  unsigned char* out = Bytes(sealed);
  std::memcpy(out, kMagic, sizeof kMagic);
  out[sizeof kMagic] = kVersion;
  unsigned char* nonce = out + kHeaderSize;
  randombytes_buf(nonce, kNonceSize);
  unsigned long long length = 0;
  crypto_aead_xchacha20poly1305_ietf_encrypt(nonce + kNonceSize, &length, Bytes(plain), plain.size(), out, kHeaderSize,
                                             nullptr, nonce, key_->bytes.data());
  return sealed;
}

std::optional<std::string> PrefsCipher::Open(std::string_view sealed, std::string& error) const {
  if (sealed.size() < kHeaderSize || std::memcmp(sealed.data(), kMagic, sizeof kMagic) != 0) {
    error = "not a secure store file (unknown header)";
    return std::nullopt;
  }
  auto version = static_cast<unsigned char>(sealed[sizeof kMagic]);
  if (version != kVersion && version != kFirstVersion) {
    error = "written in an unknown format version " + std::to_string(version);
    return std::nullopt;
  }
  if (sealed.size() < kHeaderSize + kNonceSize + kTagSize) {
    error = "the file is cut short";
    return std::nullopt;
  }
  const unsigned char* key = key_->ForVersion(version);
  if (!key) {
    error = "the key derivation ran out of memory";
    return std::nullopt;
  }
  const unsigned char* header = Bytes(sealed);
  const unsigned char* nonce = header + kHeaderSize;
  const unsigned char* cipher = nonce + kNonceSize;
  std::size_t cipherSize = sealed.size() - kHeaderSize - kNonceSize;
  std::string plain(cipherSize - kTagSize, '\0');
  unsigned long long length = 0;
  if (crypto_aead_xchacha20poly1305_ietf_decrypt(Bytes(plain), &length, nullptr, cipher, cipherSize, header,
                                                 kHeaderSize, nonce, key) != 0) {
    error = "it fails verification (cut short, damaged, altered or sealed with another key)";
    return std::nullopt;
  }
  plain.resize(static_cast<std::size_t>(length));
  return plain;
}

}  // namespace bs
