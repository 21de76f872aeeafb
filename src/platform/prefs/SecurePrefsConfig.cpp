/*
 * Reads the secure store's password and salt from a JSON file and accepts them only at their exact
 * lengths. Read does the checking and reports through `error`; Load wraps it with the log line
 * and, when no path is given, the default one. Messages about a field give its name and length,
 * never its value.
 */
#include "platform/prefs/SecurePrefsConfig.h"

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/prefs/StoreFile.h"

namespace bs {
namespace {

using Json = nlohmann::json;

// Counts code points, not bytes. UTF-8 continuation bytes look like 10xxxxxx, so the mask leaves
// 0x80 and they add nothing: the two bytes C3 A9 count as one character.
std::size_t CountCharacters(const std::string& utf8) {
  std::size_t count = 0;
  for (unsigned char c : utf8) count += (c & 0xC0) != 0x80;
  return count;
}

// The named string field, or nullopt with `error` set.
std::optional<std::string> Field(const Json& json, const char* name, std::size_t length, std::string& error) {
  auto it = json.find(name);
  if (it == json.end() || !it->is_string()) {
    error = std::string("\"") + name + "\" is missing or not a string";
    return std::nullopt;
  }
  auto value = it->get<std::string>();
  if (std::size_t found = CountCharacters(value); found != length) {
    error = std::string("\"") + name + "\" must be " + std::to_string(length) + " characters long, not " +
            std::to_string(found);
    return std::nullopt;
  }
  return value;
}

}  // namespace

std::filesystem::path SecurePrefsConfig::DefaultPath() { return PathIn(Paths::ContentDir()); }

std::filesystem::path SecurePrefsConfig::PathIn(const std::filesystem::path& contentDir) {
  return contentDir / "config" / "secure_prefs.json";
}

std::optional<SecurePrefsConfig> SecurePrefsConfig::Load() { return Load(DefaultPath()); }

std::optional<SecurePrefsConfig> SecurePrefsConfig::Load(const std::filesystem::path& file) {
  std::string error;
  auto config = Read(file, error);
  if (!config) Log::Error("SecurePrefs config " + file.string() + ": " + error + "; the secure store cannot be set up");
  return config;
}

std::optional<SecurePrefsConfig> SecurePrefsConfig::Read(const std::filesystem::path& file, std::string& error) {
  std::string text;
  // Read sets no error for a missing file, so one is supplied here; for an unreadable file it has
  // already told why.
  switch (StoreFile(file).Read(text, error)) {
    case StoreFile::ReadStatus::Missing:
      error = "the file is missing";
      return std::nullopt;
    case StoreFile::ReadStatus::Unreadable:
      return std::nullopt;
    case StoreFile::ReadStatus::Ok:
      break;
  }
  // Parse without exceptions: the parser's messages would quote the secret text.
  Json json = Json::parse(text, nullptr, false);
  // With exceptions turned off, a syntax error comes back as a discarded value and has to be asked
  // for.
  if (json.is_discarded() || !json.is_object()) {
    error = "not a JSON object";
    return std::nullopt;
  }
  auto password = Field(json, "password", kPasswordLength, error);
  if (!password) return std::nullopt;
  auto salt = Field(json, "salt", kSaltLength, error);
  if (!salt) return std::nullopt;
  return SecurePrefsConfig{std::move(*password), std::move(*salt)};
}

}  // namespace bs
