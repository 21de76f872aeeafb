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
  // Warns once per name when code compares against a tag not declared.
  static void NoteComparedTag(std::string_view tag);
  static const std::vector<std::string>& Tags();

  // Layer names by index; empty names are unused layers. Layer 0 is "Default".
  static void SetLayers(std::vector<std::string> names);
  // -1 when unknown, with one warning per unknown name: code that asks for a
  // layer the project does not have has a typo.
  static int NameToLayer(std::string_view name);
  // The same without the warning, for loaders that report their own errors.
  static int FindLayer(std::string_view name);
  static const std::string& LayerToName(int layer);
  // A bit per named layer, for masks; unknown names are ignored.
  static unsigned GetMask(std::initializer_list<std::string_view> names);
  // Changes whenever the layer names may have: set, or reset.
  static unsigned LayersVersion();

  static void Reset();
};

// A layer named in code, looked up once per change of the project's layers:
// for what compares an object's layer at every contact.
//   static const CachedLayer kGround{"Ground"};  ...  other.layer() == kGround.get()
class CachedLayer {
 public:
  constexpr explicit CachedLayer(std::string_view name) : name_(name) {}
  int get() const {
    if (version_ != ProjectSettings::LayersVersion()) {
      layer_ = ProjectSettings::NameToLayer(name_);
      version_ = ProjectSettings::LayersVersion();
    }
    return layer_;
  }

 private:
  std::string_view name_;
  mutable int layer_ = -1;
  mutable unsigned version_ = 0;  // the settings' versions start at 1
};

}  // namespace bs
