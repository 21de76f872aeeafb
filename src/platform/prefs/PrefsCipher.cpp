/*
 * Encrypts and decrypts a store's bytes with XChaCha20-Poly1305. FromPassword comes first, as it
 * starts libsodium, and it gives equal password and salt pairs one shared Key. ForInstall makes a
 * second cipher over that same Key and adds the install's key, and whether that is present decides
 * which format Seal writes. Open goes by the version byte instead: the old versions take a slowly
 * derived key that the shared Key remembers, while the third mixes its key afresh on each call and
 * wipes it afterwards.
 */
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
// and version (and from the third version on, the install's identity) are
// bound into the tag as associated data.
//
// The first two versions differ only in how hard the password's key is to
// derive (the first took 64 MiB for a quarter of a second). The third seals
// under the install's random key, which needs no slow derivation.
constexpr char kMagic[4] = {'B', 'S', 'S', 'P'};
constexpr unsigned char kVersion = 3;
constexpr unsigned char kSecondVersion = 2;
constexpr unsigned char kFirstVersion = 1;

struct Derivation {
  unsigned long long opsLimit;
  std::size_t memLimit;
};
// Three passes over 1 MiB (1 << 20 is 1,048,576 bytes). Both numbers go into the derived key, so
// changing either makes existing stores of the second version fail verification.
constexpr Derivation kSecondDerivation{3, std::size_t{1} << 20};
constexpr Derivation kFirstDerivation{crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
// Four magic bytes and one version byte: 5. The nonce starts at this offset in every version Open
// can read.
constexpr std::size_t kHeaderSize = sizeof kMagic + 1;
constexpr std::size_t kNonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t kTagSize = crypto_aead_xchacha20poly1305_ietf_ABYTES;
constexpr std::string_view kStoreKeyContext = "bankshot secure store 3";

// Derive hashes the salt down to exactly SALTBYTES, so that size has to be one the generic hash
// can put out.
static_assert(crypto_pwhash_SALTBYTES >= crypto_generichash_BYTES_MIN &&
              crypto_pwhash_SALTBYTES <= crypto_generichash_BYTES_MAX);
// StoreKey uses the install's key as the hash's own key, so one that is too short has to stop the
// build here.
static_assert(sizeof InstallKey::key >= crypto_generichash_KEYBYTES_MIN);

const unsigned char* Bytes(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }
unsigned char* Bytes(std::string& text) { return reinterpret_cast<unsigned char*>(text.data()); }

using CacheId = std::array<unsigned char, crypto_generichash_BYTES>;
using KeyBytes = std::array<unsigned char, crypto_aead_xchacha20poly1305_ietf_KEYBYTES>;

// Putting the length first keeps neighbouring fields apart: without it "ab" then "c" would hash
// the same as "a" then "bc".
void HashLengthAndText(crypto_generichash_state& state, std::string_view text) {
  std::uint64_t length = text.size();
  crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(&length), sizeof length);
  crypto_generichash_update(&state, Bytes(text), text.size());
}

// Identifies a password and salt pair without keeping either.
CacheId IdOf(std::string_view password, std::string_view salt) {
  crypto_generichash_state state;
  crypto_generichash_init(&state, nullptr, 0, crypto_generichash_BYTES);
  HashLengthAndText(state, password);
  // The salt needs no length before it: it comes last, and the password's length already fixes
  // where it starts.
  crypto_generichash_update(&state, Bytes(salt), salt.size());
  CacheId id;
  crypto_generichash_final(&state, id.data(), id.size());
  return id;
}

// False when libsodium cannot finish the derivation, for example when it cannot get `memLimit`
// bytes.
bool Derive(KeyBytes& key, std::string_view password, std::string_view salt, Derivation how) {
  // The salt has its own length; the derivation wants exactly SALTBYTES.
  unsigned char saltBytes[crypto_pwhash_SALTBYTES];
  crypto_generichash(saltBytes, sizeof saltBytes, Bytes(salt), salt.size(), nullptr, 0);
  return crypto_pwhash(key.data(), key.size(), password.data(), password.size(), saltBytes, how.opsLimit, how.memLimit,
                       crypto_pwhash_ALG_ARGON2ID13) == 0;
}

// The header and the install's identity: what the tag of the third version covers.
std::string BoundData(const unsigned char* header, const InstallKey& install) {
  std::string bound(reinterpret_cast<const char*>(header), kHeaderSize);
  bound.append(reinterpret_cast<const char*>(install.id.data()), install.id.size());
  return bound;
}

}  // namespace

// Shared by pointer between ciphers and never copied, so the secrets have one home to wipe. The
// cache in FromPassword holds a share too, so the destructor waits for that map to go as well.
struct PrefsCipher::Key {
  // The old versions' keys, derived when a store of them is met.
  mutable std::optional<KeyBytes> first, second;
  std::string password, salt;
  Key() = default;
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  ~Key() {
    for (auto* key : {&first, &second})
      if (*key) sodium_memzero((*key)->data(), (*key)->size());
    sodium_memzero(password.data(), password.size());
    sodium_memzero(salt.data(), salt.size());
  }
  // Derives on first use and keeps the result, so later calls cost nothing. nullptr when the
  // derivation fails; the slot then stays empty and the next call tries again. Versions other than
  // the first get the second's key, so callers pass only 1 or 2. The pointer lives as long as this
  // Key.
  const unsigned char* ForOldVersion(unsigned char version) const {
    auto& slot = version == kFirstVersion ? first : second;
    if (!slot) {
      KeyBytes key{};
      if (!Derive(key, password, salt, version == kFirstVersion ? kFirstDerivation : kSecondDerivation)) return nullptr;
      slot = key;
      // The slot has its own copy by now; this one would otherwise stay behind on the stack.
      sodium_memzero(key.data(), key.size());
    }
    return slot->data();
  }
  // The install's key mixed with the password and salt, so that a store is
  // still tied to the content's settings as well.
  void StoreKey(const InstallKey& install, KeyBytes& out) const {
    crypto_generichash_state state;
    crypto_generichash_init(&state, install.key.data(), install.key.size(), out.size());
    // The context string goes in first, so this hash cannot match one made from the same key and
    // credentials for another purpose. Changing the string, or the order of the three fields,
    // changes every store's key.
    HashLengthAndText(state, kStoreKeyContext);
    HashLengthAndText(state, password);
    HashLengthAndText(state, salt);
    crypto_generichash_final(&state, out.data(), out.size());
  }
};

std::optional<PrefsCipher> PrefsCipher::FromPassword(std::string_view password, std::string_view salt,
                                                     std::string& error) {
  // sodium_init gives 1 when it has already run, so only a negative result is a failure and
  // repeated calls are fine.
  if (sodium_init() < 0) {
    error = "the crypto library could not start";
    return std::nullopt;
  }
  if (password.empty() || salt.empty()) {
    error = "the password and the salt must not be empty";
    return std::nullopt;
  }
  // Returning the same Key for the same pair does two jobs: SameKeyAs compares pointers and
  // depends on it, and an old version's slow derivation runs once per pair.
  static std::map<CacheId, std::shared_ptr<const Key>> cache;
  CacheId id = IdOf(password, salt);
  if (auto it = cache.find(id); it != cache.end()) return PrefsCipher(it->second);
  auto key = std::make_shared<Key>();
  key->password = password;
  key->salt = salt;
  cache.emplace(id, key);
  return PrefsCipher(std::move(key));
}

// The new cipher shares key_ with this one, so SameKeyAs holds between them, and this one goes on
// sealing the old way.
PrefsCipher PrefsCipher::ForInstall(std::shared_ptr<const InstallKey> install) const {
  PrefsCipher cipher(key_);
  cipher.install_ = std::move(install);
  return cipher;
}

std::string PrefsCipher::Seal(std::string_view plain) const {
  // Full size up front: 5 header bytes, 24 of nonce, the text, 16 of tag. 100 bytes of text make
  // 145.
  std::string sealed(kHeaderSize + kNonceSize + plain.size() + kTagSize, '\0');
  unsigned char* out = Bytes(sealed);
  std::memcpy(out, kMagic, sizeof kMagic);
  unsigned char* nonce = out + kHeaderSize;
  randombytes_buf(nonce, kNonceSize);
  unsigned long long length = 0;
  if (!install_) {
    // The version has to be in place before encrypting, because the header is covered by the tag;
    // set later, it would make Open refuse the store.
    out[sizeof kMagic] = kSecondVersion;
    crypto_aead_xchacha20poly1305_ietf_encrypt(nonce + kNonceSize, &length, Bytes(plain), plain.size(), out,
                                               kHeaderSize, nullptr, nonce, key_->ForOldVersion(kSecondVersion));
    return sealed;
  }
  out[sizeof kMagic] = kVersion;
  KeyBytes key;
  key_->StoreKey(*install_, key);
  // Taken after the version byte is set, so that it equals what Open rebuilds from the file's
  // header.
  const std::string bound = BoundData(out, *install_);
  crypto_aead_xchacha20poly1305_ietf_encrypt(nonce + kNonceSize, &length, Bytes(plain), plain.size(), Bytes(bound),
                                             bound.size(), nullptr, nonce, key.data());
  sodium_memzero(key.data(), key.size());
  return sealed;
}

std::optional<PrefsCipher::Opened> PrefsCipher::Open(std::string_view sealed, Refused& refused) const {
  // The size test comes first, so that neither the comparison nor the version byte below reads
  // past the end.
  if (sealed.size() < kHeaderSize || std::memcmp(sealed.data(), kMagic, sizeof kMagic) != 0) {
    refused.reason = "not a secure store file (unknown header)";
    return std::nullopt;
  }
  auto version = static_cast<unsigned char>(sealed[sizeof kMagic]);
  // Tested before the length, since a newer format may be laid out differently. `newer` lets the
  // caller leave the file alone rather than treat it as damaged.
  if (version > kVersion) {
    refused.reason =
        "written in format version " + std::to_string(version) + " by a newer build, which this one cannot read";
    refused.newer = true;
    return std::nullopt;
  }
  if (version == 0) {
    refused.reason = "written in an unknown format version 0";
    return std::nullopt;
  }
  // At least 5 + 24 + 16 = 45 bytes, which is a sealed empty text. Anything shorter would make the
  // unsigned subtractions below wrap to huge sizes.
  if (sealed.size() < kHeaderSize + kNonceSize + kTagSize) {
    refused.reason = "the file is cut short";
    return std::nullopt;
  }
  const bool oldWay = version < kVersion;
  // A cipher without an install skips this test and opens the old versions at any time.
  if (oldWay && install_ && !install_->fresh()) {
    // Anyone can seal such a store with the password the game ships with.
    refused.reason =
        "sealed the way of an earlier build, which is taken only until this install's own key has sealed a store";
    return std::nullopt;
  }
  if (!oldWay && !install_) {
    refused.reason = "sealed with an install's key, and none is given";
    return std::nullopt;
  }
  const unsigned char* header = Bytes(sealed);
  const unsigned char* nonce = header + kHeaderSize;
  const unsigned char* cipher = nonce + kNonceSize;
  std::size_t cipherSize = sealed.size() - kHeaderSize - kNonceSize;
  // The text is the ciphertext less its tag: a file of 145 bytes leaves 116 after header and
  // nonce, so 100 of text.
  Opened opened{std::string(cipherSize - kTagSize, '\0'), oldWay};
  unsigned long long length = 0;
  int result = -1;
  if (oldWay) {
    const unsigned char* key = key_->ForOldVersion(version);
    if (!key) {
      refused.reason = "the key derivation ran out of memory";
      return std::nullopt;
    }
    // The old versions bind the header alone, so nothing in them ties a store to one install.
    result = crypto_aead_xchacha20poly1305_ietf_decrypt(Bytes(opened.plain), &length, nullptr, cipher, cipherSize,
                                                        header, kHeaderSize, nonce, key);
  } else {
    KeyBytes key;
    key_->StoreKey(*install_, key);
    const std::string bound = BoundData(header, *install_);
    result = crypto_aead_xchacha20poly1305_ietf_decrypt(Bytes(opened.plain), &length, nullptr, cipher, cipherSize,
                                                        Bytes(bound), bound.size(), nonce, key.data());
    sodium_memzero(key.data(), key.size());
  }
  // A wrong key and a changed byte look the same to the tag, so the reason has to name every
  // possibility.
  if (result != 0) {
    refused.reason = oldWay ? "it fails verification (cut short, damaged, altered or sealed with another key)"
                            : "it fails verification (cut short, damaged, altered, or sealed by another install "
                              "or with another key)";
    return std::nullopt;
  }
  opened.plain.resize(static_cast<std::size_t>(length));
  return opened;
}

}  // namespace bs
