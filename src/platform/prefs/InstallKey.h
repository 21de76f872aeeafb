#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace bs {

// This install's own secret: a random key that seals the secure store and a
// random identity the store is bound to, made at the first start.
struct InstallKey {
  std::array<unsigned char, 32> key{};
  std::array<unsigned char, 16> id{};
  // The number of the last secure store save sealed with it, as last noted.
  // 0 while it is fresh: then a store sealed the way of earlier builds is
  // still taken, once, to be sealed anew.
  std::uint64_t saves = 0;
  bool fresh() const { return saves == 0; }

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
  // Keeps that the key sealed the store's save `number`: a store of a lower
  // number put back later is an older save of this install.
  virtual bool NoteSave(std::uint64_t number, std::string& error) = 0;
};

}  // namespace bs
