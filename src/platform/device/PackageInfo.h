#pragma once

#include <filesystem>
#include <string>

namespace bs {

// The game's package identifier (reverse domain name), from a settings file
// of the content folder: config/device.json, {"packageName": "..."}.
class PackageInfo {
 public:
  static constexpr const char* kDefaultName = "com.example.bankshot";

  static std::filesystem::path DefaultFile();
  // The name in `file`; kDefaultName with an error line when the file is
  // missing, broken or holds no well-formed name.
  static std::string ReadName(const std::filesystem::path& file);
  static bool IsWellFormed(const std::string& name);
};

}  // namespace bs
