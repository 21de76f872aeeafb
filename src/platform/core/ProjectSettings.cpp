/*
 * Holds the project's tag and layer names in a single lazily made Settings object that the static
 * methods share. Lookups are linear searches through those lists, and complaints about undeclared
 * names pass through one set, so each is logged once until Reset. A separate counter moves
 * whenever the layers are set or reset, and CachedLayer compares it to know when to look its index
 * up again.
 */
#include "platform/core/ProjectSettings.h"

#include <algorithm>
#include <set>

#include "platform/core/Log.h"

namespace bs {
namespace {

struct Settings {
  std::vector<std::string> tags;
  // Layers go in as "layer:" plus the name, so a tag and a layer spelled alike each get their own
  // warning.
  std::set<std::string, std::less<>> warned;  // tags and layers already reported
  std::vector<std::string> layers = std::vector<std::string>(ProjectSettings::kLayerCount);
  Settings() { layers[0] = "Default"; }
};

Settings& S() {
  static Settings settings;
  return settings;
}

const std::string kNoName;
// Were it set back to 1, a CachedLayer filled at version 1 would match again and keep an old
// index.
unsigned layersVersion = 1;  // outlives Reset, which changes it

}  // namespace

void ProjectSettings::SetTags(std::vector<std::string> tags) {
  // This also keeps the stored list from being empty, which IsTag would take as "accept
  // everything".
  if (std::find(tags.begin(), tags.end(), "Untagged") == tags.end()) tags.insert(tags.begin(), "Untagged");
  S().tags = std::move(tags);
}

bool ProjectSettings::IsTag(std::string_view tag) {
  auto& tags = S().tags;
  return tags.empty() || std::find(tags.begin(), tags.end(), tag) != tags.end();
}

const std::vector<std::string>& ProjectSettings::Tags() { return S().tags; }

void ProjectSettings::NoteComparedTag(std::string_view tag) {
  if (tag == "Untagged" || IsTag(tag)) return;
  if (!S().warned.emplace(tag).second) return;
  Log::Warning("code compares against the tag '" + std::string(tag) +
               "', which project.json does not declare: it never matches");
}

void ProjectSettings::SetLayers(std::vector<std::string> names) {
  // Pads a short list with empty names and cuts a long one, so LayerToName can index any layer
  // below kLayerCount.
  names.resize(kLayerCount);
  if (names[0].empty()) names[0] = "Default";
  S().layers = std::move(names);
  ++layersVersion;
}

int ProjectSettings::NameToLayer(std::string_view name) {
  const int layer = FindLayer(name);
  if (layer < 0 && S().warned.emplace("layer:" + std::string(name)).second)
    Log::Warning("code asks for the layer '" + std::string(name) + "', which project.json does not declare");
  return layer;
}

int ProjectSettings::FindLayer(std::string_view name) {
  // Unused layers have empty names, so this search would otherwise find the first of them.
  if (name.empty()) return -1;
  auto& layers = S().layers;
  auto it = std::find(layers.begin(), layers.end(), name);
  return it == layers.end() ? -1 : static_cast<int>(it - layers.begin());
}

const std::string& ProjectSettings::LayerToName(int layer) {
  if (layer < 0 || layer >= kLayerCount) return kNoName;
  return S().layers[static_cast<std::size_t>(layer)];
}

unsigned ProjectSettings::GetMask(std::initializer_list<std::string_view> names) {
  unsigned mask = 0;
  // Layers 0 and 3 give 1 | 8 = 9.
  for (auto n : names)
    if (int l = FindLayer(n); l >= 0) mask |= 1u << l;
  return mask;
}

unsigned ProjectSettings::LayersVersion() { return layersVersion; }

void ProjectSettings::Reset() {
  S() = Settings{};
  ++layersVersion;
}

}  // namespace bs
