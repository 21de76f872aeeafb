#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/prefs/InstallKey.h"

namespace bs {

// Seals the secure store's bytes: authenticated encryption, a fresh random
// nonce on every seal, and a small header naming the format and its version.
//
// Stores are sealed under this install's own key, mixed with the content's
// password and salt, and bound to the install's identity. Earlier builds
// sealed under a key derived from the password and salt alone, the same for
// every install; such a store is opened only while the install key is fresh
// (it has sealed nothing yet), to be sealed anew.
class PrefsCipher {
 public:
  struct Key;  // opaque; wiped when the last cipher using it goes

  struct Opened {
    std::string plain;
    bool oldWay = false;  // sealed as earlier builds did: to be sealed anew
  };
  struct Refused {
    std::string reason;
    bool newer = false;  // of a format newer than this build knows
  };

  // Sealing the old way, for the password and salt alone: what earlier builds
  // wrote. nullopt, with `error` set, when the password or salt is empty.
  static std::optional<PrefsCipher> FromPassword(std::string_view password, std::string_view salt, std::string& error);
  // This cipher's password and salt with an install's key: seals in the
  // current format, and opens the old one while the key is fresh.
  PrefsCipher ForInstall(std::shared_ptr<const InstallKey> install) const;

  std::string Seal(std::string_view plain) const;
  // nullopt, with `refused` telling why, for bytes that are not a sealed store
  // of this key and install or were altered in any way.
  std::optional<Opened> Open(std::string_view sealed, Refused& refused) const;

  bool SameKeyAs(const PrefsCipher& other) const { return key_ == other.key_; }

 private:
  explicit PrefsCipher(std::shared_ptr<const Key> key) : key_(std::move(key)) {}

  std::shared_ptr<const Key> key_;
  std::shared_ptr<const InstallKey> install_;
};

}  // namespace bs
