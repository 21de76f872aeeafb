#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace bs {

class InstallKeyHome;

// The encrypted store: coin balance, purchase counts and the device id. One
// per process, read from Paths::DataDir()/secure.dat when it is set up.
// Writes are seen at once by later reads and reach the disk only on Save.
//
// Before Setup (logged once) nothing is lost: writes wait in memory and are
// laid over the stored values when it is set up, and a save asked for in the
// meantime happens then.
class SecurePrefs {
 public:
  static constexpr const char* kFileName = "secure.dat";

  // false, with an error line, when the install's key cannot be had, or when
  // it is already set up with other credentials (that second set-up is
  // ignored).
  static bool Setup(std::string_view password, std::string_view salt);
  // Setup with the password and salt of the content's configuration file.
  static bool SetupFromConfig();
  static bool IsSetUp();

  static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
  static void SetInt(std::string_view key, std::int32_t value);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  // false when not set up yet (the save then waits for Setup) or when the file
  // could not be written (with an error line).
  static bool Save();

  // Forgets everything held in memory, the set-up included, as a new run would.
  static void Restart();

  // Where the install's key is kept from the next set-up on; nullptr for the
  // key file in the data folder.
  static void SetKeyHome(std::unique_ptr<InstallKeyHome> home);
};

}  // namespace bs
