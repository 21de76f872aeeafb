#pragma once

#include <filesystem>
#include <string>

namespace bs {

// The device's stable identifier: 128 random bits as 32 lowercase hex
// digits, made on first use and kept in a file of the data folder.
class DeviceId {
 public:
  static constexpr const char* kFileName = "device-id";

  // Reads the identifier kept in `dataDir`, or makes and keeps a new one.
  // An unreadable file is set aside (".corrupt") and replaced, with an
  // error line; a folder that cannot be written still yields an id for
  // this run, with an error line.
  static std::string LoadOrCreate(const std::filesystem::path& dataDir);

  static bool IsWellFormed(const std::string& id);
  static std::string Generate();
};

}  // namespace bs
