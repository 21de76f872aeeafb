/*
 * Turns a Tiled map in JSON into game objects of the loader's scene. The header gives pixels per
 * unit, the origin and the map settings; then layers and objects are built depth first, each
 * object with its template, outline and properties. Parents, references and hidden objects wait
 * until the tree is complete, because they may name objects that come later in the map. The id
 * table, the two waiting lists and the loader's pending references carry that work from the walk
 * to the end of the read. Problems go to the diagnostics, and reading goes on with the next item
 * where it can.
 */
#include "platform/content/detail/MapReader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "platform/content/MapShapes.h"
#include "platform/core/AssetReader.h"

namespace bs::content::detail {
namespace {

std::string Quote(const std::string& s) { return "'" + s + "'"; }

// Every check has run by the time the list is made, so each reports its own
// problem; the result is whether all passed.
bool AllOf(std::initializer_list<bool> checks) {
  return std::all_of(checks.begin(), checks.end(), [](bool ok) { return ok; });
}

// Tiled turns clockwise with y pointing down, which is the plain rotation
// matrix in its own coordinates.
Vec2 RotatePx(Vec2 v, double degrees) {
  // With y pointing down, a quarter turn takes (1, 0) to (0, 1), which is downwards on screen and
  // so clockwise.
  double r = degrees * 3.14159265358979323846 / 180.0;
  double c = std::cos(r), s = std::sin(r);
  return {static_cast<float>(v.x * c - v.y * s), static_cast<float>(v.x * s + v.y * c)};
}

// Used both to find the component type in the registry and to recognise the class property of the
// same name in a map, so the two must stay the same text.
constexpr const char* kSprite = "SpriteRenderer";

// Feeds the message about an unknown property and nothing else. The names are handled by the
// branches of ApplyProperties, so a new one has to be added in both places.
const char* const kReserved[] = {"tag", "layer", "parent", "collider", "flipX", "z"};

// A bound as a designer would write it: 1, not 1.0.
std::string Plain(double d) {
  // The limit keeps the cast within long long, and whole doubles below it are exact. So 1.0
  // becomes "1", while 2.5 goes through the JSON writer and stays "2.5".
  if (std::trunc(d) == d && std::fabs(d) < 1e15) return std::to_string(static_cast<long long>(d));
  return Json(d).dump();
}

// A missing key and a value that is not a boolean both count as false, without an error.
bool Flag(const Json& owner, const char* key) {
  return owner.contains(key) && owner[key].is_boolean() && owner[key].get<bool>();
}

// A value of another type is treated like a missing one and gives `otherwise`, without an error.
std::string Text(const Json& owner, const char* key, const std::string& otherwise) {
  return owner.contains(key) && owner[key].is_string() ? owner[key].get<std::string>() : otherwise;
}

}  // namespace

// Problems with the file itself are collected apart and passed on as one error at the place that
// named the map. Taking the first of them relies on ReadJsonFile reporting at least one whenever
// it returns nothing.
void MapReader::ReadFile(const std::filesystem::path& path, const std::string& from, const std::string& at) {
  Diagnostics readProblems;
  std::string shown = loader_.library.DisplayName(path);
  auto json = ReadJsonFile(path, shown, readProblems);
  if (!json) {
    loader_.Error(from, at, "cannot read the map '" + shown + "': " + readProblems.problems().front().message);
    return;
  }
  Read(*json, path);
}

// Returns false when the map cannot be used at all. Bad map properties are reported but do not
// fail the header. The map's folder is set first because file settings are resolved against it.
bool MapReader::ReadHeader(const Json& map, const std::filesystem::path& path) {
  file_ = loader_.library.DisplayName(path);
  mapDir_ = path.parent_path();
  if (!map.is_object()) {
    Error("", "a Tiled map is an object, found " + KindOf(map));
    return false;
  }
  if (map.contains("type") && map["type"] != "map") {
    Error("/type", "not a Tiled map (type " + Show(map["type"]) + ")");
    return false;
  }
  if (Text(map, "orientation", "orthogonal") != "orthogonal") {
    Error("/orientation", "only orthogonal maps are supported, not " + Show(map["orientation"]));
    return false;
  }
  double width = 0, height = 0, tileWidth = 0, tileHeight = 0;
  bool sized = AllOf({Number(map, "width", width, "", true), Number(map, "height", height, "", true),
                      Number(map, "tilewidth", tileWidth, "", true), Number(map, "tileheight", tileHeight, "", true)});
  if (!sized) return false;
  // A negative size turns the map's origin, and every object with it, off the world.
  for (auto [key, value] :
       {std::pair{"width", width}, {"height", height}, {"tilewidth", tileWidth}, {"tileheight", tileHeight}})
    if (value < 0) {
      Error(Child("", key), "must not be negative, found " + Show(map[key]));
      return false;
    }
  // The project's scale and the map's centre are defaults, so both must be set before
  // ReadMapProperties, which may replace them. A map of 20 x 10 tiles of 16 pixels has its origin
  // at (160, 80).
  ppu_ = loader_.library.project().pixelsPerUnit;
  origin_ = {static_cast<float>(width * tileWidth / 2), static_cast<float>(height * tileHeight / 2)};
  ReadMapProperties(map);
  return true;
}

// Reads the header without creating any object, though each setting still reaches the loader's
// scene through Keep. A header that fails stops before the map properties, so it adds no settings.
MapSettingValues MapReader::ReadSettings(const Json& map, const std::filesystem::path& path) {
  ReadHeader(map, path);
  return settings_;
}

void MapReader::Read(const Json& map, const std::filesystem::path& path) {
  if (!ReadHeader(map, path)) return;
  // Points into the caller's JSON, so `map` has to live until the layers are read. It is set
  // before them because tile objects look up their tileset here.
  mapTilesets_ = map.contains("tilesets") && map["tilesets"].is_array() ? &map["tilesets"] : nullptr;
  if (!map.contains("layers") || !map["layers"].is_array()) return Error("/layers", "the map has no layers array");

  // The loader may already hold references from the file that includes this map. The mark leaves
  // those for their own file to resolve.
  std::size_t mark = loader_.pending.size();
  ReadLayers(map["layers"], nullptr, "", 0);
  // Parents are set in a second pass because an object may name one that comes later. They go in
  // map order, and each check sees the links made before it: if A names B and B names A, A moves
  // under B, and then B is refused because A is already inside it.
  for (const Placed& p : placed_) {
    auto it = ids_.find(p.parentId);
    GameObject* parent = it == ids_.end() ? nullptr : it->second.get();
    if (!parent) {
      Error(p.at, "parent: no object with id " + std::to_string(p.parentId) + " in the map");
    } else if (parent == p.object) {
      Error(p.at, "parent: an object cannot be its own parent");
    } else if (parent->transform().IsChildOf(p.object->transform())) {
      Error(p.at, "parent: object " + Quote(parent->name()) + " is inside this one");
    } else {
      p.object->transform().SetParent(&parent->transform(), true);
    }
  }
  // Map ids mean nothing outside this map, so its references are settled now.
  loader_.ResolveFrom(mark);
  // Hiding comes last, so the visible flags switch nothing off while parents and references are
  // being settled.
  for (auto& [object, visible] : visibility_)
    if (object) object->SetActive(visible);
}

// Leaves `out` untouched when the key is absent or its value is refused, so the caller's initial
// value serves as the default. A missing optional number counts as success; a present but wrong
// one fails even when it is optional.
bool MapReader::Number(const Json& owner, const char* key, double& out, const std::string& at, bool required) {
  if (!owner.contains(key)) {
    if (required) Error(at, std::string("'") + key + "' is missing");
    return !required;
  }
  const Json& v = owner[key];
  if (!v.is_number() || !std::isfinite(v.get<double>()) || std::fabs(v.get<double>()) > kMaxCoordinate) {
    Error(Child(at, key),
          "expected a number up to " + std::to_string(static_cast<long>(kMaxCoordinate)) + ", found " + Show(v));
    return false;
  }
  out = v.get<double>();
  return true;
}

// The entries point at values inside `owner`, which must outlive them. Malformed entries are
// reported and skipped, and the rest keep their order, so of two properties with one name the
// later is applied last.
std::vector<MapReader::Property> MapReader::ReadProperties(const Json& owner, const std::string& at) {
  std::vector<Property> out;
  if (!owner.contains("properties")) return out;
  const Json& list = owner["properties"];
  std::string here = Child(at, "properties");
  if (!list.is_array()) {
    Error(here, "properties are an array, found " + KindOf(list));
    return out;
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Json& p = list[i];
    if (!p.is_object() || !p.contains("name") || !p["name"].is_string() || !p.contains("value")) {
      Error(Child(here, i), "a property is an object with name, type and value");
      continue;
    }
    std::string name = p["name"].get<std::string>();
    std::string type = p.contains("type") && p["type"].is_string() ? p["type"].get<std::string>() : "string";
    // From here on the property is located by its name, which a designer can find in Tiled, rather
    // than by its index in the array.
    out.push_back({name, type, &p["value"], Child(here, name)});
  }
  return out;
}

void MapReader::ReadMapProperties(const Json& map) {
  for (const Property& p : ReadProperties(map, "")) {
    auto f = AsFloat(*p.value);
    if (p.name == "pixelsPerUnit") {
      // Zero is refused because sizes are divided by this value.
      if (!f || *f <= 0 || *f > 1e6f)
        Error(p.at, "pixelsPerUnit is a positive number, found " + Show(*p.value));
      else
        ppu_ = *f;
    } else if (p.name == "originX" || p.name == "originY") {
      // Each axis is replaced on its own, so a map may set originY and keep the centre for x.
      // Setting both to 0 puts the world's origin at the map's own pixel origin instead of its
      // centre.
      if (!f || std::fabs(*f) > kMaxCoordinate)
        Error(p.at, p.name + " is a number of pixels, found " + Show(*p.value));
      else
        (p.name == "originX" ? origin_.x : origin_.y) = *f;
    } else if (p.name == "timing") {
      if (!p.value->is_boolean())
        Error(p.at, "timing is true or false, found " + Show(*p.value));
      else
        Keep(p.name, p.value->get<bool>() ? "true" : "false");
    } else if (const MapSetting* setting = MapSettings::Find(p.name)) {
      ReadSetting(*setting, p);
    } else {
      std::string known = "pixelsPerUnit, originX, originY, timing";
      for (const MapSetting& s : MapSettings::All()) known += ", " + s.name;
      Error(p.at, "unknown map property " + Quote(p.name) + " (" + known + ")");
    }
  }
}

// Checks one value against the kind and range the setting declares and keeps it as text. A refused
// value is reported and not kept, so whatever was set before stays.
void MapReader::ReadSetting(const MapSetting& setting, const Property& p) {
  const Json& v = *p.value;
  const std::string what = setting.name + " (" + setting.meaning + ")";
  auto inRange = [&](double d) { return std::isfinite(d) && d >= setting.min && d <= setting.max; };
  auto range = [&] { return Plain(setting.min) + " to " + Plain(setting.max); };
  switch (setting.kind) {
    case MapSetting::Kind::Int: {
      // Tiled writes 3 for an int property and 3.0 for a float one: both are whole.
      const bool whole =
          v.is_number() && std::isfinite(v.get<double>()) && std::trunc(v.get<double>()) == v.get<double>();
      if (!whole || !inRange(v.get<double>()))
        return Error(p.at, what + " is a whole number from " + range() + ", found " + Show(v));
      // The value has passed the whole-number and range checks by now, so the cast drops nothing:
      // 3.0 is kept as "3", and 3.5 has already been refused.
      return Keep(setting.name, std::to_string(static_cast<long long>(v.get<double>())));
    }
    case MapSetting::Kind::Float:
      if (!v.is_number() || !inRange(v.get<double>()))
        return Error(p.at, what + " is a number from " + range() + ", found " + Show(v));
      return Keep(setting.name, Json(v.get<double>()).dump());
    case MapSetting::Kind::Bool:
      if (!v.is_boolean()) return Error(p.at, what + " is true or false, found " + Show(v));
      return Keep(setting.name, v.get<bool>() ? "true" : "false");
    case MapSetting::Kind::File: {
      // The property's type must be "file" too: a plain string with the same text is refused. An
      // empty path would name the map's folder rather than a file.
      if (p.type != "file" || !v.is_string() || v.get<std::string>().empty())
        return Error(p.at, what + " is a file property (a path relative to the map), found " + Show(v) + " of type " +
                               Quote(p.type));
      // Normalising folds the dots away without touching the disk: from maps/, "../music/a.ogg"
      // becomes music/a.ogg. The content folder check comes before the existence check, so a path
      // outside is not looked up. What is kept is the library's display name, not the text written
      // in the map.
      const std::filesystem::path file = (mapDir_ / v.get<std::string>()).lexically_normal();
      const std::string name = loader_.library.DisplayName(file);
      if (!InsideContent(file, setting.name, name, p.at)) return;
      if (!AssetReader::Exists(file)) return Error(p.at, what + ": no file " + Quote(name));
      return Keep(setting.name, name);
    }
  }
}

// Records a setting both in the scene and in the list that ReadSettings returns. A repeated name
// overwrites the earlier value in its old place, so the list holds each name once. The scene must
// get the text first, since it is moved away afterwards.
void MapReader::Keep(const std::string& name, std::string text) {
  loader_.scene.SetMapProperty(name, text);
  for (auto& [key, value] : settings_)
    if (key == name) {
      value = std::move(text);
      return;
    }
  settings_.emplace_back(name, std::move(text));
}

void MapReader::ReadLayers(const Json& layers, Transform* parent, const std::string& at, int depth) {
  // Top-level layers are at depth 0 and each group adds one, so the limit bounds the recursion for
  // any input.
  if (depth > Loader::kMaxObjectDepth) return Error(at, "groups are nested too deep");
  for (std::size_t i = 0; i < layers.size(); ++i)
    ReadLayer(layers[i], parent, Child(at.empty() ? "/layers" : at, i), depth);
}

void MapReader::ReadLayer(const Json& layer, Transform* parent, const std::string& at, int depth) {
  if (!layer.is_object() || !layer.contains("type") || !layer["type"].is_string())
    return Error(at, "a layer is an object with a type");
  std::string type = layer["type"].get<std::string>();
  // Returns before an object is created, so such a layer leaves nothing in the scene and its
  // properties are not read.
  if (type == "tilelayer" || type == "imagelayer") return;  // drawn art is not level data
  if (type != "group" && type != "objectgroup") return Error(at, "unknown layer type " + Quote(type));
  std::string name = Text(layer, "name", "");
  std::string here = "layer " + Quote(name);

  double offX = 0, offY = 0;
  // The results are ignored on purpose: a bad offset is reported and stays 0, and the layer is
  // still built so that its objects can be checked too.
  Number(layer, "offsetx", offX, here, false);
  Number(layer, "offsety", offY, here, false);
  Vec2 offset{static_cast<float>(offX), static_cast<float>(offY)};
  // Only top-level layers are shifted. Nested ones get the shift through their parent's transform,
  // and subtracting the origin again would move them twice.
  if (!parent) offset = offset - origin_;  // the map's origin sits at the world's
  GameObject& object = loader_.scene.CreateObject(name, parent);
  // Comes before the properties, because a z property reads this position back and replaces only
  // its z.
  object.transform().SetLocalPosition(ToUnits(offset));

  // Needed for the call alone: for a layer, ApplyProperties writes neither of them.
  int parentId = 0;
  bool collider = true;
  ApplyProperties(object, ReadProperties(layer, here), true, parentId, collider);
  if (layer.contains("visible") && layer["visible"].is_boolean() && !layer["visible"].get<bool>())
    visibility_.emplace_back(&object, false);

  if (type == "group") {
    if (!layer.contains("layers") || !layer["layers"].is_array()) return Error(here, "a group has a layers array");
    ReadLayers(layer["layers"], &object.transform(), at + "/layers", depth + 1);
    return;
  }
  if (!layer.contains("objects")) return;
  const Json& objects = layer["objects"];
  if (!objects.is_array()) return Error(here, "objects are an array, found " + KindOf(objects));
  for (std::size_t i = 0; i < objects.size(); ++i) {
    // Said once, where the cap is passed; later layers are not read either.
    if (++objectCount_ > kMaxObjects) {
      if (objectCount_ == kMaxObjects + 1)
        Error(here, "the map has more than " + std::to_string(kMaxObjects) + " objects");
      // Pinned at one past the cap: the next layer's first object raises the count to two past it,
      // which stops that layer without matching the test that reports the error.
      objectCount_ = kMaxObjects + 1;
      return;
    }
    ReadObject(objects[i], object.transform(), here);
  }
}

// Builds one object, or hands the merged form of a template instance back to itself. `tileset` is
// the template's own tileset when the tile comes from there; null means the map's tilesets are
// searched.
void MapReader::ReadObject(const Json& obj, Transform& layer, const std::string& layerAt, const Json* tileset) {
  if (!obj.is_object()) return Error(layerAt, "an object is an object, found " + KindOf(obj));
  auto id = obj.contains("id") ? AsInt(obj["id"]) : std::nullopt;
  // Ids start at 1, because 0 in a parent property means no parent.
  if (!id || *id <= 0) return Error(layerAt, "an object without a valid id: " + Show(obj.value("id", Json())));
  std::string name = obj.contains("name") && obj["name"].is_string() ? obj["name"].get<std::string>() : "";
  std::string at = layerAt + " > object " + std::to_string(*id) + (name.empty() ? "" : " " + Quote(name));
  if (ids_.count(*id)) return Error(at, "a second object with id " + std::to_string(*id));
  if (obj.contains("template")) {
    // Holds the template's tileset while the recursive call points to it. That call goes one level
    // deep, since the merged object has no template key, and the id is not registered yet, so it
    // does not count as a duplicate.
    std::optional<Json> templateTileset;
    if (std::optional<Json> full = WithTemplate(obj, at, templateTileset))
      ReadObject(*full, layer, layerAt, templateTileset ? &*templateTileset : nullptr);
    return;
  }

  // Tiled 1.8 and 1.10+ write "type", 1.9 writes "class".
  std::string typeName;
  for (const char* key : {"type", "class"}) {
    if (!obj.contains(key)) continue;
    // Read as no type, it would leave a plain object where an enemy or a prop was meant.
    if (!obj[key].is_string())
      return Error(Child(at, key), "names the object's template: expected a string, found " + Show(obj[key]));
    // An empty string does not clear a name found under the other key. When both are filled,
    // "class" wins because it is read second.
    if (!obj[key].get<std::string>().empty()) typeName = obj[key].get<std::string>();
  }

  double x = 0, y = 0, w = 0, h = 0, rotation = 0;
  bool ok = AllOf({Number(obj, "x", x, at, true), Number(obj, "y", y, at, true), Number(obj, "width", w, at, false),
                   Number(obj, "height", h, at, false), Number(obj, "rotation", rotation, at, false)});
  // Nothing has been created or registered yet, so an object with a bad number is left out
  // entirely, and a parent property naming its id will report that no such object exists.
  if (!ok) return;

  GameObject* object = nullptr;
  if (!typeName.empty()) {
    const FileTemplate* tmpl = loader_.library.FindTemplate(typeName);
    if (!tmpl)
      Error(at, "no template named " + Quote(typeName) + " for the object's type");
    else
      object = loader_.BuildTemplate(*tmpl, &layer, file_, at);
  }
  // An object that could not be made from its template still stands in, so
  // that references to it do not add more errors.
  if (!object) object = &loader_.scene.CreateObject(name.empty() ? "Object " + std::to_string(*id) : name, &layer);
  // A name in the map replaces the template's; an object without one keeps what its template gave
  // it.
  if (!name.empty()) object->SetName(name);
  ids_[*id] = object;
  loader_.diagnostics.NoteOrigin(object, file_, at);

  // Where the object sits: the centre of boxes, ellipses and tiles; the first
  // corner of polygons, polylines and points. Rotation goes from clockwise in
  // pixels to counter-clockwise in world units.
  Vec2 corner{static_cast<float>(x), static_cast<float>(y)};
  Vec2 size{static_cast<float>(w), static_cast<float>(h)};
  bool polygon = obj.contains("polygon"), polyline = obj.contains("polyline");
  bool point = Flag(obj, "point"), tile = obj.contains("gid");
  Vec2 anchor = corner;
  if (tile) {
    // Tiled hangs a tile's picture from its point by the tileset's alignment.
    Pivot pivot = TilePivot(obj, tileset, at);
    // The pivot is the point of the picture that sits on the object's position, so this walks from
    // there to the centre. A 32 x 32 tile at (100, 100) with a bottom-left pivot (0, 1) moves by
    // (16, -16) to (116, 84).
    anchor = corner + RotatePx({(0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y}, rotation);
  } else if (!polygon && !polyline && !point) {
    // Tiled turns a box about its top-left corner, so the half size is turned before it is added.
    // A 40 x 20 box at (100, 50) has its centre at (120, 60), and at (90, 70) when turned by 90
    // degrees.
    anchor = corner + RotatePx(size / 2, rotation);
  }
  Vec3 local = ToUnits(anchor);
  // Keeps the depth the template gave its root, as the map position has none. A z property may
  // still change it in Finish.
  local.z = object->transform().localPosition().z;
  object->transform().SetLocalPosition(local);
  object->transform().SetLocalRotation(static_cast<float>(-rotation));

  std::optional<MapShape> shape = ReadShape(obj, size, at);
  // Reckoned in doubles, as a size typed into the map would be read.
  std::optional<Json> outline;
  // Taken from the shape and not from the collider, so an object with collider set to false still
  // sizes its sprite. At 16 pixels per unit, a box 32 pixels wide gives 2.
  if (shape && (shape->kind == MapShape::Kind::Box || shape->kind == MapShape::Kind::Circle))
    outline = Json{{"x", w / ppu_}, {"y", h / ppu_}};

  Finish(obj, *object, shape, outline, at);
}

// Returns nothing for points, tiles and texts, which have no outline, and for a bad outline, which
// is reported. The object stays in the scene either way, without a collider.
std::optional<MapShape> MapReader::ReadShape(const Json& obj, Vec2 size, const std::string& at) {
  bool polygon = obj.contains("polygon"), polyline = obj.contains("polyline");
  bool point = Flag(obj, "point"), ellipse = Flag(obj, "ellipse");
  bool tile = obj.contains("gid"), text = obj.contains("text");
  std::optional<MapShape> shape;
  if (polygon || polyline) {
    const Json& pts = obj[polygon ? "polygon" : "polyline"];
    std::size_t least = polygon ? 3 : 2;
    std::string what = polygon ? "polygon" : "polyline";
    if (!pts.is_array()) {
      Error(at, "the " + what + " is not an array of points");
    } else if (pts.size() < least) {
      Error(at, "a " + what + " needs at least " + std::to_string(least) + " points, this one has " +
                    std::to_string(pts.size()));
    } else if (pts.size() > kMaxPoints) {
      Error(at, "a " + what + " has at most " + std::to_string(kMaxPoints) + " points");
    } else {
      MapShape s;
      s.kind = polygon ? MapShape::Kind::Polygon : MapShape::Kind::Edge;
      bool good = true;
      for (std::size_t i = 0; i < pts.size() && good; ++i) {
        double px = 0, py = 0;
        good = pts[i].is_object() && Number(pts[i], "x", px, at, true) && Number(pts[i], "y", py, at, true);
        // A bad point is added as well, but it ends the loop and the whole shape is then dropped.
        s.points.push_back(ToUnits({static_cast<float>(px), static_cast<float>(py)}));
      }
      if (!good)
        Error(at, "the " + what + " has a point that is not {x, y}");
      else
        shape = std::move(s);
    }
  } else if (ellipse) {
    // Round allows one percent of the longer side: 100 x 99.5 passes, 100 x 98 does not. The
    // radius comes from the width.
    if (size.x <= 0 || size.y <= 0)
      Error(at, "the ellipse has no size");
    else if (std::fabs(size.x - size.y) > 0.01f * std::max(size.x, size.y))
      Error(at, "an ellipse collider must be round (width = height)");
    else
      shape = MapShape{MapShape::Kind::Circle, {}, {}, size.x / 2 / ppu_, {}};
  } else if (!point && !tile && !text) {
    // Tiled marks a rectangle with no key of its own, so it is what remains once the other kinds
    // are ruled out.
    if (size.x <= 0 || size.y <= 0)
      Error(at, "the rectangle has no size; use a point for an object without an outline");
    else
      shape = MapShape{MapShape::Kind::Box, {}, size / ppu_, 0, {}};
  }
  return shape;
}

// Completes a placed object in a fixed order: collider, properties, sprite size. Parent and
// visibility are only noted here, for Read to apply once every layer has been read.
void MapReader::Finish(const Json& obj, GameObject& object, const std::optional<MapShape>& shape,
                       const std::optional<Json>& outline, const std::string& at) {
  int parentId = 0;
  bool collider = true;
  auto properties = ReadProperties(obj, at);
  // The collider flag decides before the shape is made; the rest apply after,
  // so that a map value for the collider (a trigger flag) finds it.
  for (const Property& p : properties)
    if (p.name == "collider") {
      if (!p.value->is_boolean())
        Error(p.at, "collider is true or false, found " + Show(*p.value));
      else
        collider = p.value->get<bool>();
    }
  if (shape && collider) {
    const ColliderMaker& maker = loader_.library.colliderMaker();
    std::string error;
    if (!maker)
      Error(at, "this build has no physics to make a collider");
    else if (!maker(object, *shape, error))
      Error(at, "cannot make the " + std::string(MapShapeKindName(shape->kind)) + " collider: " + error);
  }
  ApplyProperties(object, properties, false, parentId, collider);
  // The picture follows the outline, so that resizing the object in Tiled
  // resizes its art; a size the map sets wins.
  if (outline && !SetsSpriteSize(properties)) FollowOutline(object, *outline, at);
  if (parentId) placed_.push_back({&object, parentId, at});
  if (obj.contains("visible") && obj["visible"].is_boolean() && !obj["visible"].get<bool>())
    visibility_.emplace_back(&object, false);
}

bool MapReader::SetsSpriteSize(const std::vector<Property>& properties) {
  // A size is a vector, which a map writes as a class: only the component's class property can hold it.
  return std::any_of(properties.begin(), properties.end(), [](const Property& p) {
    // The presence of the key decides, not its value: a size that was refused as wrong still keeps
    // the outline from being written.
    return p.name == kSprite && p.value->is_object() && p.value->contains("size");
  });
}

// Does nothing, without an error, when the object has no sprite or the type or field is not
// registered. The sprite is looked up and not added, so a plain collider box does not gain a
// picture. The empty scope will do because the value holds two numbers and no references.
void MapReader::FollowOutline(GameObject& object, const Json& outline, const std::string& at) {
  const ComponentType* type = ComponentRegistry::Find(kSprite);
  const Reflection::TypeEntry* reflected = type ? Reflection::FindType(type->name) : nullptr;
  Component* sprite = reflected ? reflected->find(object) : nullptr;
  const Field* size = type ? type->FindField("size") : nullptr;
  if (sprite && size) loader_.ApplyField(*sprite, *type, *size, outline, Scope{}, file_, at);
}

MapReader::Pivot MapReader::TilePivot(const Json& obj, const Json* tileset, const std::string& at) {
  if (tileset) return ReadPivot(*tileset, at).value_or(Pivot{});
  // A gid is 32 bits, the flip flags riding in the top three.
  const Json& g = obj["gid"];
  const Json* best = nullptr;
  if (g.is_number_integer() && g.get<std::int64_t>() >= 0 && g.get<std::int64_t>() <= 0xFFFFFFFFll && mapTilesets_) {
    const std::int64_t id = g.get<std::int64_t>() & 0x1FFFFFFF;
    std::int64_t bestFirst = 0;
    for (const Json& t : *mapTilesets_) {
      auto first = t.is_object() && t.contains("firstgid") ? AsInt(t["firstgid"]) : std::nullopt;
      // The tileset with the highest first id not above the tile's owns it, whatever their order
      // in the map. With first ids 1 and 257, tile 300 belongs to the second. Starting from 0
      // skips first ids that are not positive.
      if (first && *first <= id && *first > bestFirst) {
        bestFirst = *first;
        best = &t;
      }
    }
  }
  if (!best) {
    Error(Child(at, "gid"), "no tileset of the map holds tile " + Show(obj["gid"]));
    return {};
  }
  if (best->contains("source") && (*best)["source"].is_string()) {
    // ReadPivot opens the source path as given, so a copy of the entry gets the path joined to the
    // map's folder, and the map's JSON stays as it was.
    Json ref = *best;
    ref["source"] = (mapDir_ / (*best)["source"].get<std::string>()).string();
    return ReadPivot(ref, at).value_or(Pivot{});
  }
  return ReadPivot(*best, at).value_or(Pivot{});
}

// Takes either an embedded tileset or a reference to a file, whose result is remembered by path so
// that many tiles read it once. Embedded tilesets have no path and are examined each time.
std::optional<MapReader::Pivot> MapReader::ReadPivot(const Json& tileset, const std::string& at) {
  Json loaded;
  const Json* data = &tileset;
  std::filesystem::path file;
  if (tileset.contains("source") && tileset["source"].is_string()) {
    file = tileset["source"].get<std::string>();
    if (auto it = pivots_.find(file); it != pivots_.end()) return it->second;
    // Every failing return below leaves this entry behind, so the next tile of the same tileset
    // stops at the lookup above. Success replaces it at the end.
    pivots_[file];  // a tileset that cannot be read is reported once
    const std::string name = loader_.library.DisplayName(file);
    if (!InsideContent(file, "tileset", name, at)) return std::nullopt;
    if (file.extension() != ".tsj" && file.extension() != ".json") {
      Error(at, "tileset: '" + name + "' is not a JSON tileset (.tsj); save it as JSON in Tiled");
      return std::nullopt;
    }
    Diagnostics problems;
    auto json = ReadJsonFile(file, name, problems);
    if (!json || !json->is_object()) {
      Error(at, "tileset: cannot read '" + name +
                    "': " + (json ? "not a Tiled tileset" : problems.problems().front().message));
      return std::nullopt;
    }
    loaded = std::move(*json);
    data = &loaded;
  }
  // Pivots are fractions of the tile's width and height from its top left, with y down: bottomleft
  // is (0, 1). Tiled uses the bottom left for "unspecified" in orthogonal maps, the one
  // orientation accepted here.
  static const std::pair<const char*, Pivot> kAlignments[] = {
      {"unspecified", {0, 1}}, {"topleft", {0, 0}},      {"top", {0.5f, 0}},   {"topright", {1, 0}},
      {"left", {0, 0.5f}},     {"center", {0.5f, 0.5f}}, {"right", {1, 0.5f}}, {"bottomleft", {0, 1}},
      {"bottom", {0.5f, 1}},   {"bottomright", {1, 1}}};
  Pivot pivot;
  if (data->contains("objectalignment")) {
    const Json& a = (*data)["objectalignment"];
    auto it = std::find_if(std::begin(kAlignments), std::end(kAlignments),
                           [&](const auto& k) { return a.is_string() && a.get<std::string>() == k.first; });
    if (it == std::end(kAlignments)) {
      Error(at, "tileset: unknown object alignment " + Show(a));
      return std::nullopt;
    }
    pivot = it->second;
  }
  if (!file.empty()) pivots_[file] = pivot;
  return pivot;
}

// Compares the normalised paths folder by folder, so /game/content2/a does not pass for
// /game/content as it would in a comparison of text prefixes. The file counts as inside when the
// whole root is matched.
bool MapReader::InsideContent(const std::filesystem::path& file, const std::string& what, const std::string& name,
                              const std::string& at) {
  std::error_code ec;
  const std::filesystem::path full = std::filesystem::absolute(file, ec).lexically_normal();
  const std::filesystem::path root = std::filesystem::absolute(loader_.library.contentDir(), ec).lexically_normal();
  auto [inRoot, inFile] = std::mismatch(root.begin(), root.end(), full.begin(), full.end());
  if (inRoot == root.end()) return true;
  Error(at, what + ": " + Quote(name) + " lies outside the content folder");
  return false;
}

// Starts from the template's object and lays the instance's keys over it, so the id and position
// come from the instance. `tileset` is filled only when the tile is the template's; otherwise it
// stays empty and the map's tilesets apply.
std::optional<Json> MapReader::WithTemplate(const Json& instance, const std::string& at, std::optional<Json>& tileset) {
  if (!instance["template"].is_string()) {
    Error(at, "template: a file name, found " + KindOf(instance["template"]));
    return std::nullopt;
  }
  const std::string name = instance["template"].get<std::string>();
  const std::filesystem::path file = (mapDir_ / name).lexically_normal();
  if (!InsideContent(file, "template", name, at)) return std::nullopt;
  if (file.extension() != ".tj") {
    Error(at, "template: " + Quote(name) + " is not a JSON template (.tj); save it as JSON in Tiled");
    return std::nullopt;
  }
  Diagnostics problems;
  auto tmpl = ReadJsonFile(file, loader_.library.DisplayName(file), problems);
  if (!tmpl) {
    Error(at, "template: cannot read " + Quote(name) + ": " + problems.problems().front().message);
    return std::nullopt;
  }
  if (!tmpl->is_object() || !tmpl->contains("object") || !(*tmpl)["object"].is_object() ||
      (tmpl->contains("type") && (*tmpl)["type"] != "template")) {
    Error(at, "template: " + Quote(name) + " is not a Tiled object template");
    return std::nullopt;
  }
  Json full = (*tmpl)["object"];
  full.erase("template");  // templates do not nest
  // A tile the instance keeps is the template's tile, of the template's tileset.
  if (tmpl->contains("tileset") && (*tmpl)["tileset"].is_object() && !instance.contains("gid")) {
    tileset = (*tmpl)["tileset"];
    // The source was written relative to the template's file, not the map's, so it is joined to
    // that folder here, before the merged object loses track of where it came from.
    if (tileset->contains("source") && (*tileset)["source"].is_string())
      (*tileset)["source"] = (file.parent_path() / (*tileset)["source"].get<std::string>()).lexically_normal().string();
  }
  for (const auto& [key, value] : instance.items()) {
    if (key == "template") continue;
    // An empty name or type on an instance keeps the template's, as Tiled does.
    if ((key == "name" || key == "type" || key == "class") && value.is_string() && value.get<std::string>().empty())
      continue;
    // Any key but properties is replaced whole. Two property arrays are merged by name instead: a
    // template with hp 3 and speed 2 and an instance with hp 5 give hp 5 and speed 2. A class
    // property is replaced as a unit, without merging its members.
    if (key != "properties" || !value.is_array() || !full.contains("properties") || !full["properties"].is_array()) {
      full[key] = value;
      continue;
    }
    for (const Json& property : value) {
      auto same = std::find_if(full["properties"].begin(), full["properties"].end(), [&](const Json& p) {
        return p.is_object() && property.is_object() && p.value("name", Json()) == property.value("name", Json());
      });
      if (same != full["properties"].end())
        *same = property;
      else
        full["properties"].push_back(property);
    }
  }
  return full;
}

// Finds the component before adding one, so several properties of the same type write into one
// component, and those a template brought along are changed rather than doubled.
Component* MapReader::ComponentFor(GameObject& object, const ComponentType& type) {
  const Reflection::TypeEntry* reflected = Reflection::FindType(type.name);
  if (Component* c = reflected->find(object)) return c;
  return reflected->add(object);
}

void MapReader::ApplyProperties(GameObject& object, const std::vector<Property>& properties, bool layer, int& parentId,
                                bool& collider) {
  Scope scope;
  // Points at the live table, so a reference recorded now can find an object read later: it is
  // looked up when Read resolves the pending ones.
  scope.mapIds = &ids_;
  for (const Property& p : properties) {
    const Json& v = *p.value;
    if (p.name == "tag") {
      loader_.SetTag(object, v, file_, p.at);
    } else if (p.name == "layer") {
      loader_.SetLayer(object, v, file_, p.at);
    } else if (p.name == "z") {
      if (auto z = AsFloat(v)) {
        Vec3 pos = object.transform().localPosition();
        object.transform().SetLocalPosition({pos.x, pos.y, *z});
      } else {
        Error(p.at, "z is a number, found " + Show(v));
      }
    } else if (p.name == "flipX") {
      if (!v.is_boolean())
        Error(p.at, "flipX is true or false, found " + Show(v));
      else if (v.get<bool>()) {
        // Forces the sign instead of toggling it: a template already at x scale -1 stays at -1. A
        // false value leaves the scale alone, so it does not undo a template's flip.
        Vec3 s = object.transform().localScale();
        object.transform().SetLocalScale({-std::fabs(s.x), s.y, s.z});
      }
    } else if (!layer && p.name == "parent") {
      auto id = AsInt(v);
      // 0 passes as "no parent": Finish does not record it, and the object stays under its layer.
      if (!id || *id < 0)
        Error(p.at, "parent is an object, found " + Show(v));
      else
        parentId = *id;
    } else if (!layer && p.name == "collider") {
      (void)collider;  // read before the shape was made
    } else if (p.type == "class") {
      // One class property per component; Tiled's command line drops the
      // class name, so the property's own name says which component it is.
      const ComponentType* type = ComponentRegistry::Find(p.name);
      if (!type) {
        Error(p.at, "unknown component type " + Quote(p.name));
        continue;
      }
      loader_.ApplyFields(*ComponentFor(object, *type), *type, v, scope, file_, p.at);
    } else if (auto dot = p.name.find('.'); dot != std::string::npos) {
      // Split at the first dot, so any later dot belongs to the field name.
      std::string typeName = p.name.substr(0, dot), fieldName = p.name.substr(dot + 1);
      const ComponentType* type = ComponentRegistry::Find(typeName);
      if (!type) {
        Error(p.at, "unknown component type " + Quote(typeName));
        continue;
      }
      const Field* field = type->FindField(fieldName);
      // Checked before ComponentFor is called, so a misspelt field does not add a component to the
      // object.
      if (!field) {
        Error(p.at, type->name + " has no field " + Quote(fieldName));
        continue;
      }
      Json value = v;
      if (p.type == "file" && v.is_string() && !v.get<std::string>().empty()) {
        // File properties are relative to the map; content paths to the content folder.
        std::error_code ec;
        auto full = std::filesystem::absolute(mapDir_ / v.get<std::string>(), ec).lexically_normal();
        auto base = std::filesystem::absolute(loader_.library.contentDir(), ec).lexically_normal();
        // For a map in maps/, "../sprites/a.png" becomes "sprites/a.png", written with forward
        // slashes on every platform.
        value = full.lexically_relative(base).generic_string();
      }
      loader_.ApplyField(*ComponentFor(object, *type), *type, *field, value, scope, file_, p.at);
    } else {
      std::string reserved;
      for (const char* r : kReserved) reserved += std::string(reserved.empty() ? "" : ", ") + r;
      Error(p.at, "unknown property " + Quote(p.name) +
                      ": name a component (class property), Component.field, or one of " + reserved);
    }
  }
}

}  // namespace bs::content::detail
