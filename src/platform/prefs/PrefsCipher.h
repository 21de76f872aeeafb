#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace bs {

// Seals the secure store's bytes: authenticated encryption under a key derived
// from the store's password and salt, a fresh random nonce on every seal, and
// a small header naming the format and its version.
class PrefsCipher {
 public:
  struct Key;  // opaque; wiped when the last cipher using it goes

  // The derivation is slow on purpose (a few milliseconds; a store of the
  // first format version takes far longer to open), so each distinct password
  // and salt is derived once per process. nullopt, with `error` set, when it
  // cannot be done.
  static std::optional<PrefsCipher> FromPassword(std::string_view password, std::string_view salt, std::string& error);

  std::string Seal(std::string_view plain) const;
  // nullopt, with `error` telling why, for bytes that are not a sealed store
  // of this key or were altered in any way.
  std::optional<std::string> Open(std::string_view sealed, std::string& error) const;

  bool SameKeyAs(const PrefsCipher& other) const { return key_ == other.key_; }

 private:
  explicit PrefsCipher(std::shared_ptr<const Key> key) : key_(std::move(key)) {}

  std::shared_ptr<const Key> key_;
};

}  // namespace bs
