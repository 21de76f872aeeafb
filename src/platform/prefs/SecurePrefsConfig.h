#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace bs {

// The secure store's password and salt, a build setting kept in
// content/config/secure_prefs.json: {"password": "...", "salt": "..."}.
struct SecurePrefsConfig {
  static constexpr std::size_t kPasswordLength = 22;
  static constexpr std::size_t kSaltLength = 19;

  std::string password;
  std::string salt;

  // Paths::ContentDir()/config/secure_prefs.json
  static std::filesystem::path DefaultPath();
  static std::filesystem::path PathIn(const std::filesystem::path& contentDir);
  // nullopt, with an error line naming the file, when it is missing, is not
  // such a JSON object, or a length is wrong. The values are never logged.
  static std::optional<SecurePrefsConfig> Load();
  static std::optional<SecurePrefsConfig> Load(const std::filesystem::path& file);
  // As Load, with what is wrong in `error` instead of the log.
  static std::optional<SecurePrefsConfig> Read(const std::filesystem::path& file, std::string& error);
};

}  // namespace bs
