/*
 * Turns a parsed scene or fragment into objects through a shared Loader, recursing into a file's
 * includes before reading its own objects. Problems are reported to the loader and reading carries
 * on where it can, so one pass may collect several. The two Build functions drive the reader: the
 * scene comes first, then a Tiled map, and references are resolved once everything has been read.
 * They judge success by whether the diagnostics count has grown.
 */
#include "platform/content/detail/SceneReader.h"

#include <algorithm>

#include "platform/content/ConfigAssets.h"
#include "platform/content/detail/MapReader.h"
#include "platform/content/detail/ObjectReader.h"

namespace bs::content::detail {

void SceneReader::Read(const Json& root, const std::string& file, bool fragment, std::string* map) {
  if (!root.is_object()) {
    loader_.Error(file, "", "a scene file is an object with include, objects and map, found " + KindOf(root));
    return;
  }
  // Unknown keys are reported but do not stop the read, so the sections that are well formed still
  // load.
  for (auto& [key, value] : root.items())
    if (key != "include" && key != "objects" && (fragment || key != "map"))
      loader_.Error(file, "/" + key,
                    key == "map" ? "only scenes name a map, not fragments" : "unknown key '" + key + "'");
  if (root.contains("include")) {
    const Json& list = root["include"];
    if (!list.is_array())
      loader_.Error(file, "/include", "include is an array of file paths, found " + KindOf(list));
    else
      for (std::size_t i = 0; i < list.size(); ++i) Include(list[i], file, Child("/include", i));
  }
  if (root.contains("objects")) {
    const Json& list = root["objects"];
    if (!list.is_array()) {
      loader_.Error(file, "/objects", "objects are an array, found " + KindOf(list));
    } else {
      ObjectReader reader(loader_, file);
      for (std::size_t i = 0; i < list.size(); ++i) reader.Read(list[i], nullptr, Scope{}, Child("/objects", i), 0);
    }
  }
  // The null check on map lets a caller that reads its map by other means, such as
  // BuildSceneFromMap, ignore the name.
  if (!fragment && map && root.contains("map")) {
    const Json& m = root["map"];
    if (!m.is_string() || m.get<std::string>().empty())
      loader_.Error(file, "/map", "map is the path of a Tiled map, found " + Show(m));
    else
      *map = m.get<std::string>();
  }
}

void SceneReader::Include(const Json& path, const std::string& file, const std::string& at) {
  if (!path.is_string() || path.get<std::string>().empty()) {
    loader_.Error(file, at, "an include is a file path, found " + Show(path));
    return;
  }
  // The path is joined to the content folder, not to the folder of the including file, so the same
  // text names the same file wherever it is written.
  std::filesystem::path full = loader_.library.contentDir() / path.get<std::string>();
  std::error_code ec;
  // Resolving dots and links lets two spellings of one file compare equal in the cycle check, such
  // as 'a/../b.json' and 'b.json'. The weak form also accepts a file that does not exist, which is
  // reported further down when it is read.
  auto canonical = std::filesystem::weakly_canonical(full, ec);
  if (ec) canonical = full.lexically_normal();
  // The stack holds only the files being read at this moment. Two sibling includes of the same
  // fragment are therefore no cycle, and each reads it again.
  if (std::find(includeStack_.begin(), includeStack_.end(), canonical) != includeStack_.end()) {
    loader_.Error(file, at, "'" + path.get<std::string>() + "' includes itself through a cycle of includes");
    return;
  }
  // The scene that starts the chain is not on the stack, so sixteen nested fragments are read and
  // a seventeenth is refused.
  if (includeStack_.size() >= kMaxIncludeDepth) {
    loader_.Error(file, at, "includes are nested more than " + std::to_string(kMaxIncludeDepth) + " deep");
    return;
  }
  std::string shown = loader_.library.DisplayName(full);
  // Read problems are gathered apart from the loader's, so that the error points at the include
  // entry that asked for the file. Taking front() relies on ReadJsonFile leaving at least one
  // problem whenever it returns nothing.
  Diagnostics readProblems;
  auto json = ReadJsonFile(full, shown, readProblems);
  if (!json) {
    loader_.Error(file, at,
                  "cannot include '" + path.get<std::string>() + "': " + readProblems.problems().front().message);
    return;
  }
  // The push must come before Read, whose nested includes check against this entry, and the pop
  // after it, so that later siblings may include the file again.
  includeStack_.push_back(canonical);
  Read(*json, shown, true, nullptr);
  includeStack_.pop_back();
}

bool BuildSceneFromJson(Loader& loader, const Json& root, const std::string& file) {
  // Comparing against this count keeps problems recorded before the call from failing this scene.
  std::size_t before = loader.diagnostics.count();
  std::string map;
  SceneReader(loader).Read(root, file, false, &map);
  if (!map.empty()) {
    MapReader(loader).ReadFile(loader.library.contentDir() / map, file, "/map");
  } else if (ReduceAssetName(loader.scene.name(), "Level")) {
    loader.Error(file, "", "the level scene '" + loader.scene.name() + "' names no map");
  }
  loader.ResolveFrom(0);
  return loader.diagnostics.count() == before;
}

}  // namespace bs::content::detail

namespace bs::content::detail {

bool BuildSceneFromMap(Loader& loader, const std::filesystem::path& map) {
  std::size_t before = loader.diagnostics.count();
  const std::string shown = loader.library.DisplayName(map);
  Json root = Json::object();
  // A made-up root with a single include sends the level base through the same checks as a written
  // scene. It has no map key, so Read can be given a null map.
  root["include"] = Json::array({loader.library.project().levelBase});
  SceneReader(loader).Read(root, shown, false, nullptr);
  // The map is the file in hand here: its read errors are its own.
  if (auto json = ReadJsonFile(map, shown, loader.diagnostics)) MapReader(loader).Read(*json, map);
  loader.ResolveFrom(0);
  return loader.diagnostics.count() == before;
}

}  // namespace bs::content::detail
