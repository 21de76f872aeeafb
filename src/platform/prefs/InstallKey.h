#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

namespace bs {

// This install's own secret: a random key that seals the secure store and a
// random identity the store is bound to, made at the first start.
struct InstallKey {
  std::array<unsigned char, 32> key{};
  std::array<unsigned char, 16> id{};
  // No store has been sealed with it yet: a store sealed the way of earlier
  // builds is still taken, once, to be sealed anew.
  bool fresh = false;

  InstallKey() = default;
  InstallKey(const InstallKey&) = delete;
  InstallKey& operator=(const InstallKey&) = delete;
  ~InstallKey();

  // Random bytes, fresh.
  static std::shared_ptr<InstallKey> MakeRandom();
};

// Where the install key lives: a key file on the desktop; a browser can keep
// it in its own key store instead.
class InstallKeyHome {
 public:
  virtual ~InstallKeyHome() = default;
  // The key kept here, or a new one kept from now on when there is none.
  // nullptr, with `error` telling why, when one is there but cannot be used or
  // a new one cannot be kept: the stores it sealed must not be given up.
  virtual std::shared_ptr<const InstallKey> LoadOrMake(std::string& error) = 0;
  // Keeps that the key has sealed a store: it is fresh no more.
  virtual bool MarkUsed(std::string& error) = 0;
};

}  // namespace bs
