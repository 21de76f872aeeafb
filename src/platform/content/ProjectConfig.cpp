/*
 * Reads the project's JSON into a ProjectConfig and answers which physics layers collide.
 * LoadProjectConfig parses the file and passes the root to a ProjectReader, which sends each key
 * to a reader for its shape. A bad entry is reported with its place and skipped, so reading goes
 * on and the default stays. Layer pairs that do not collide wait until the other keys are done,
 * because they refer to layers by name. Tags and layers reach the engine only through
 * ApplyTagsAndLayers, a separate step.
 */
#include "platform/content/ProjectConfig.h"

#include <algorithm>

#include "platform/content/detail/Json.h"
#include "platform/core/ProjectSettings.h"

namespace bs::content {
namespace {

using detail::Json;

class ProjectReader {
 public:
  ProjectReader(std::string file, Diagnostics& d) : file_(std::move(file)), d_(d) {}

  void Read(const Json& root, ProjectConfig& p) {
    if (!root.is_object()) {
      Error("", "the project must be an object, not " + detail::KindOf(root));
      return;
    }
    for (auto& [key, value] : root.items()) {
      std::string at = "/" + key;
      if (key == "tags")
        ReadNames(value, at, p.tags);
      else if (key == "layers")
        ReadLayers(value, at, p);
      else if (key == "scenes")
        ReadNames(value, at, p.scenes);
      else if (key == "physics")
        ReadPhysics(value, at, p);
      else if (key == "referenceResolution")
        ReadVec2(value, at, p.referenceResolution);
      else if (key == "pixelsPerUnit")
        ReadPositive(value, at, p.pixelsPerUnit);
      else if (key == "paths")
        ReadPaths(value, at, p);
      else if (key == "configAssets")
        ReadConfigAssets(value, at, p);
      else
        Error(at, "unknown project setting '" + key + "'");
    }
    // This also fires when "scenes" is missing or every entry in it was refused, so it can follow
    // other errors about the same list.
    if (p.scenes.empty()) Error("/scenes", "the build list of scenes is empty");
    // Non-colliding pairs name layers, so they are read once the layers are known.
    if (root.is_object() && root.contains("physics") && root["physics"].is_object() &&
        root["physics"].contains("noCollision"))
      ReadNoCollision(root["physics"]["noCollision"], "/physics/noCollision", p);
  }

 private:
  void Error(const std::string& at, std::string message) { d_.Error(file_, at, std::move(message)); }

  // Reports and returns the verdict in one step, so callers can skip an entry with a single if.
  // The test is worked out before the call, so its own && order must check the type before reading
  // the value.
  bool Expect(const Json& v, bool ok, const std::string& at, const char* what) {
    if (!ok) Error(at, std::string("expected ") + what + ", found " + detail::KindOf(v));
    return ok;
  }

  // Appends to the list in file order, keeping the first of two equal names. For example,
  // ["Player", "", "Player"] leaves one name and reports entries 1 and 2.
  void ReadNames(const Json& v, const std::string& at, std::vector<std::string>& out) {
    if (!Expect(v, v.is_array(), at, "an array of names")) return;
    for (std::size_t i = 0; i < v.size(); ++i) {
      const Json& e = v[i];
      if (!Expect(e, e.is_string() && !e.get<std::string>().empty(), detail::Child(at, i), "a non-empty name"))
        continue;
      auto name = e.get<std::string>();
      if (std::find(out.begin(), out.end(), name) != out.end())
        Error(detail::Child(at, i), "'" + name + "' is listed twice");
      else
        out.push_back(name);
    }
  }

  void ReadLayers(const Json& v, const std::string& at, ProjectConfig& p) {
    if (!Expect(v, v.is_object(), at, "an object of layer names and indices")) return;
    // The position in this list is the layer index, so all 32 slots exist from the start and
    // unused ones stay empty. That also keeps every index LayerIndex finds within the 32 collision
    // masks.
    p.layers.assign(32, "");
    for (auto& [name, index] : v.items()) {
      auto i = detail::AsInt(index);
      if (!i || *i < 0 || *i >= 32) {
        Error(detail::Child(at, name), "a layer index is 0 to 31, not " + detail::Show(index));
        continue;
      }
      // The first name to claim an index keeps it: when two layers both give 3, the one met second
      // is reported and dropped.
      auto& slot = p.layers[static_cast<std::size_t>(*i)];
      if (!slot.empty())
        Error(detail::Child(at, name), "layer " + std::to_string(*i) + " is already '" + slot + "'");
      else if (name.empty())
        Error(detail::Child(at, name), "a layer needs a name");
      else
        slot = name;
    }
    if (p.layers[0].empty()) p.layers[0] = "Default";
  }

  void ReadPhysics(const Json& v, const std::string& at, ProjectConfig& p) {
    if (!Expect(v, v.is_object(), at, "an object")) return;
    for (auto& [key, value] : v.items()) {
      std::string here = detail::Child(at, key);
      if (key == "fixedStep")
        ReadPositive(value, here, p.physics.fixedStep);
      else if (key == "velocityIterations")
        ReadCount(value, here, p.physics.velocityIterations);
      else if (key == "positionIterations")
        ReadCount(value, here, p.physics.positionIterations);
      else if (key == "gravity")
        ReadVec2(value, here, p.physics.gravity);
      else if (key != "noCollision")
        Error(here, "unknown physics setting '" + key + "'");
    }
  }

  void ReadNoCollision(const Json& v, const std::string& at, ProjectConfig& p) {
    if (!Expect(v, v.is_array(), at, "an array of layer-name pairs")) return;
    for (std::size_t i = 0; i < v.size(); ++i) {
      const Json& pair = v[i];
      std::string here = detail::Child(at, i);
      if (!Expect(pair, pair.is_array() && pair.size() == 2 && pair[0].is_string() && pair[1].is_string(), here,
                  "a pair of layer names"))
        continue;
      int a = LayerIndex(p, pair[0].get<std::string>()), b = LayerIndex(p, pair[1].get<std::string>());
      if (a < 0 || b < 0) {
        // Only one name is reported per pair: the first if it is unknown, otherwise the second.
        Error(here, "unknown layer '" + pair[a < 0 ? 0 : 1].get<std::string>() + "'");
        continue;
      }
      // Both masks are changed so that the answer is the same whichever layer is asked about
      // first. For layers 3 and 5, mask 3 loses bit 5 and becomes 0xFFFFFFDF, and mask 5 loses bit
      // 3 and becomes 0xFFFFFFF7. A layer paired with itself stops colliding with its own kind.
      p.physics.collisionMasks[static_cast<std::size_t>(a)] &= ~(1u << b);
      p.physics.collisionMasks[static_cast<std::size_t>(b)] &= ~(1u << a);
    }
  }

  static int LayerIndex(const ProjectConfig& p, const std::string& name) {
    auto it = std::find(p.layers.begin(), p.layers.end(), name);
    return it == p.layers.end() ? -1 : static_cast<int>(it - p.layers.begin());
  }

  void ReadPaths(const Json& v, const std::string& at, ProjectConfig& p) {
    if (!Expect(v, v.is_object(), at, "an object of folders")) return;
    for (auto& [key, value] : v.items()) {
      std::string here = detail::Child(at, key);
      // Picks the setting to overwrite, or null for an unknown key. A value that is not a
      // non-empty string leaves the default folder in place.
      std::string* slot = key == "scenes"      ? &p.scenesDir
                          : key == "templates" ? &p.templatesDir
                          : key == "levels"    ? &p.levelsDir
                          : key == "art"       ? &p.artDir
                          : key == "audio"     ? &p.audioDir
                          : key == "levelBase" ? &p.levelBase
                                               : nullptr;
      if (!slot)
        Error(here, "unknown folder '" + key + "'");
      else if (Expect(value, value.is_string() && !value.get<std::string>().empty(), here, "a folder name"))
        *slot = value.get<std::string>();
    }
  }

  void ReadConfigAssets(const Json& v, const std::string& at, ProjectConfig& p) {
    if (!Expect(v, v.is_array(), at, "an array")) return;
    for (std::size_t i = 0; i < v.size(); ++i) {
      const Json& e = v[i];
      std::string here = detail::Child(at, i);
      if (!Expect(e, e.is_object(), here, "an object with type, folder and numberedBy")) continue;
      ConfigAssetFolder folder;
      for (auto& [key, value] : e.items()) {
        // This setting is a boolean, so it is dealt with before the lookup below, which only
        // covers strings.
        if (key == "perLevelScene") {
          if (Expect(value, value.is_boolean(), detail::Child(here, key), "true or false"))
            folder.perLevelScene = value.get<bool>();
          continue;
        }
        std::string* slot = key == "type"         ? &folder.type
                            : key == "folder"     ? &folder.folder
                            : key == "numberedBy" ? &folder.numberedBy
                                                  : nullptr;
        if (!slot)
          Error(detail::Child(here, key), "unknown setting '" + key + "'");
        else if (Expect(value, value.is_string(), detail::Child(here, key), "a string"))
          *slot = value.get<std::string>();
      }
      // Only a missing type or folder drops the whole entry. An unknown or wrongly typed setting
      // is reported above, yet the entry is still added if these two are present; numberedBy may
      // stay empty.
      if (folder.type.empty() || folder.folder.empty())
        Error(here, "a config asset folder needs a type and a folder");
      else
        p.configAssets.push_back(folder);
    }
  }

  // Zero is refused as well as negative numbers, and the target is written only on success: a
  // fixedStep of 0 is reported and the step stays 0.02.
  void ReadPositive(const Json& v, const std::string& at, float& out) {
    auto f = detail::AsFloat(v);
    if (!f || *f <= 0)
      Error(at, "expected a positive number, found " + detail::Show(v));
    else
      out = *f;
  }

  void ReadCount(const Json& v, const std::string& at, int& out) {
    auto i = detail::AsInt(v);
    if (!i || *i <= 0 || *i > 1000)
      Error(at, "expected a whole number from 1 to 1000, found " + detail::Show(v));
    else
      out = *i;
  }

  void ReadVec2(const Json& v, const std::string& at, Vec2& out) {
    if (v.is_array() && v.size() == 2) {
      auto x = detail::AsFloat(v[0]), y = detail::AsFloat(v[1]);
      // Both numbers must be valid before either is stored, so a vector never mixes a new x with a
      // default y.
      if (x && y) {
        out = {*x, *y};
        return;
      }
    }
    Error(at, "expected two numbers [x, y], found " + detail::Show(v));
  }

  std::string file_;
  Diagnostics& d_;
};

}  // namespace

bool PhysicsConfig::Collides(int a, int b) const {
  // The range check comes first because an index outside 0 to 31 would read past the array or
  // shift a 32-bit value too far. Such layers count as not colliding.
  if (a < 0 || b < 0 || a >= 32 || b >= 32) return false;
  return (collisionMasks[static_cast<std::size_t>(a)] >> b) & 1u;
}

std::array<std::uint32_t, 32> PhysicsConfig::AllCollide() {
  std::array<std::uint32_t, 32> masks{};
  // Every bit is set, including each layer's bit for itself, so reading the project only ever has
  // to clear bits.
  masks.fill(0xFFFFFFFFu);
  return masks;
}

std::optional<ProjectConfig> LoadProjectConfig(const std::filesystem::path& file, Diagnostics& diagnostics) {
  std::string name = file.filename().string();
  auto json = detail::ReadJsonFile(file, name, diagnostics);
  // Nothing is returned only when no JSON could be read. A root that is not an object still yields
  // a config of defaults, so callers must look at the diagnostics to tell whether the project was
  // sound.
  if (!json) return std::nullopt;
  ProjectConfig project;
  ProjectReader(name, diagnostics).Read(*json, project);
  return project;
}

void ApplyTagsAndLayers(const ProjectConfig& project) {
  ProjectSettings::SetTags(project.tags);
  // Layers are handed over by position, so the empty slots have to stay in the list to keep the
  // later indices right.
  ProjectSettings::SetLayers(project.layers);
}

}  // namespace bs::content
