#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bs {

// Tags and layers by name, as the project declares them. Until a project is
// loaded every tag is accepted, so scenes built in code need no setup.
class ProjectSettings {
 public:
  static constexpr int kLayerCount = 32;

  static void SetTags(std::vector<std::string> tags);
  static bool IsTag(std::string_view tag);
  static const std::vector<std::string>& Tags();

  // Layer names by index; empty names are unused layers. Layer 0 is "Default".
  static void SetLayers(std::vector<std::string> names);
  static int NameToLayer(std::string_view name);  // -1 when unknown
  static const std::string& LayerToName(int layer);
  // A bit per named layer, for masks; unknown names are ignored.
  static unsigned GetMask(std::initializer_list<std::string_view> names);

  static void Reset();
};

}  // namespace bs
