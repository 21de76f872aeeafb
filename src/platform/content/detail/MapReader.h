#pragma once

// Internal to the content module: Tiled maps (JSON, .tmj) as objects of a
// scene. See docs/levels.md for what a designer writes.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/content/MapSettings.h"
#include "platform/content/detail/Loader.h"

namespace bs::content::detail {

class MapReader {
 public:
  explicit MapReader(Loader& loader) : loader_(loader) {}

  // Reads the map file; `from`/`at` say who asked, for a missing file.
  void ReadFile(const std::filesystem::path& path, const std::string& from, const std::string& at);
  void Read(const Json& map, const std::filesystem::path& path);
  // Only the map's own properties, checked, without its objects: what the
  // game reads of a level it is not playing.
  MapSettingValues ReadSettings(const Json& map, const std::filesystem::path& path);

  // Caps on what a map may hold (docs/levels.md): far above any level, far
  // below what would stall a start or exhaust memory.
  static constexpr std::size_t kMaxObjects = 250;
  static constexpr std::size_t kMaxPoints = 1000;
  static constexpr double kMaxCoordinate = 1e7;  // pixels

 private:
  struct Property {
    std::string name, type;
    const Json* value;
    std::string at;
  };
  // Where a tile object's point sits on its picture, as fractions of its size
  // from the left and from the top (Tiled's object alignment of the tileset).
  struct Pivot {
    float x = 0, y = 1;  // bottom left, Tiled's default for orthogonal maps
  };
  struct Placed {
    GameObject* object;
    int parentId;
    std::string at;
  };

  // False when the map is no orthogonal Tiled map of a size (reported).
  bool ReadHeader(const Json& map, const std::filesystem::path& path);
  void ReadMapProperties(const Json& map);
  void ReadSetting(const MapSetting& setting, const Property& p);
  // A checked map property: on the scene, and among the settings.
  void Keep(const std::string& name, std::string text);
  void ReadLayers(const Json& layers, Transform* parent, const std::string& at, int depth);
  void ReadLayer(const Json& layer, Transform* parent, const std::string& at, int depth);
  // `tileset`: the tileset a template's tile comes from (its source absolute);
  // null for an object of the map, whose tile is the map's.
  void ReadObject(const Json& object, Transform& layer, const std::string& at, const Json* tileset = nullptr);
  // The tile's pivot: from the given tileset, else from the map's tileset of the gid.
  Pivot TilePivot(const Json& object, const Json* tileset, const std::string& at);
  std::optional<Pivot> ReadPivot(const Json& tileset, const std::string& at);
  // A file a map names, refused (reported) outside the content folder.
  bool InsideContent(const std::filesystem::path& file, const std::string& what, const std::string& name,
                     const std::string& at);
  // The outline as a collider shape: none for points, tiles and text, or when broken (reported).
  std::optional<MapShape> ReadShape(const Json& object, Vec2 size, const std::string& at);
  // The collider from the outline, the properties, the parent and the
  // visibility; `outline`, the size of a box or a circle in world units
  // ({"x", "y"}), sizes the object's sprite.
  void Finish(const Json& object, GameObject& made, const std::optional<MapShape>& shape,
              const std::optional<Json>& outline, const std::string& at);
  static bool SetsSpriteSize(const std::vector<Property>& properties);
  void FollowOutline(GameObject& object, const Json& outline, const std::string& at);
  // A Tiled template instance as the full object it stands for: the
  // template's object with the instance's keys over it, properties merged by
  // name. Nothing when the template cannot be read (reported).
  // `tileset` receives the template's tileset when its tile is kept.
  std::optional<Json> WithTemplate(const Json& instance, const std::string& at, std::optional<Json>& tileset);
  std::vector<Property> ReadProperties(const Json& owner, const std::string& at);
  void ApplyProperties(GameObject& object, const std::vector<Property>& properties, bool layer, int& parentId,
                       bool& collider);
  Component* ComponentFor(GameObject& object, const ComponentType& type);
  bool Number(const Json& owner, const char* key, double& out, const std::string& at, bool required);
  Vec2 ToUnits(Vec2 px) const { return {px.x / ppu_, -px.y / ppu_}; }
  void Error(const std::string& at, std::string message) { loader_.Error(file_, at, std::move(message)); }

  Loader& loader_;
  std::string file_;
  std::filesystem::path mapDir_;
  float ppu_ = 100;
  Vec2 origin_;
  std::unordered_map<int, Ref<GameObject>> ids_;
  std::vector<Placed> placed_;
  std::vector<std::pair<Ref<GameObject>, bool>> visibility_;
  std::size_t objectCount_ = 0;
  MapSettingValues settings_;
  const Json* mapTilesets_ = nullptr;
  std::map<std::filesystem::path, std::optional<Pivot>> pivots_;  // by tileset file
};

}  // namespace bs::content::detail
