/*
 * Reads the package name from a JSON settings file and checks its form before handing it out.
 * ReadName is a chain of checks (file read, JSON object, text entry, well-formed name); the first
 * that fails logs its reason and returns the default name instead.
 */
#include "platform/device/PackageInfo.h"

#include <nlohmann/json.hpp>

#include "platform/core/AssetReader.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace bs {

std::filesystem::path PackageInfo::DefaultFile() { return Paths::ContentDir() / "config" / "device.json"; }

bool PackageInfo::IsWellFormed(const std::string& name) {
  // Dot-separated parts, each a letter then letters, digits or '_'; two parts at least.
  int parts = 0;
  bool atPartStart = true;
  for (char c : name) {
    bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    bool digit = c >= '0' && c <= '9';
    if (atPartStart) {
      if (!letter) return false;
      atPartStart = false;
      ++parts;
    } else if (c == '.') {
      atPartStart = true;
    } else if (!letter && !digit && c != '_') {
      return false;
    }
  }
  // A trailing dot leaves atPartStart set and fails the name: "a.b." has two parts but still ends
  // at a part start.
  return parts >= 2 && !atPartStart;
}

std::string PackageInfo::ReadName(const std::filesystem::path& file) {
  auto fail = [&](const std::string& why) {
    Log::Error("package settings " + file.string() + ": " + why + "; using " + kDefaultName);
    return std::string(kDefaultName);
  };
  std::string error;
  const std::optional<std::string> text = AssetReader::Read(file, error);
  if (!text) return fail(error);
  // With exceptions turned off, bad JSON comes back as a discarded value, which is tested next.
  nlohmann::json settings = nlohmann::json::parse(*text, nullptr, false);
  if (settings.is_discarded() || !settings.is_object()) return fail("not a JSON object");
  auto it = settings.find("packageName");
  if (it == settings.end() || !it->is_string()) return fail("no text \"packageName\"");
  std::string name = it->get<std::string>();
  if (!IsWellFormed(name)) return fail("\"" + name + "\" is not a package name like org.example.game");
  return name;
}

}  // namespace bs
