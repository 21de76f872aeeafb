/*
 * Turns the scene or map asked for into a PreparedLevel: a name to load, the files behind it and a
 * function that builds it. A map is checked on disk, noted as the played map and registered as a
 * scene; a scene of the build list is looked up by name and registers nothing here. The build
 * functions hold the library by reference, so it must outlive them.
 */
#include "platform/app/LevelSource.h"

#include <system_error>

#include "platform/content/ContentLibrary.h"
#include "platform/content/Diagnostics.h"
#include "platform/content/MapScene.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"

namespace bs {
namespace {

std::optional<PreparedLevel> ForMap(SceneManager& scenes, const content::ContentLibrary& library,
                                    const std::filesystem::path& given) {
  std::error_code ec;
  // From /work, "maps/../a.tmj" becomes "/work/a.tmj", so a later change of the working folder
  // cannot point the build at another file.
  const std::filesystem::path map = std::filesystem::absolute(given, ec).lexically_normal();
  if (ec || !std::filesystem::is_regular_file(map, ec)) {
    Log::Error("--map: no map file '" + given.string() + "'");
    return std::nullopt;
  }
  if (map.extension() == ".tmx") {
    Log::Error("--map: '" + given.string() + "' is a TMX map; save it as JSON (.tmj) in Tiled");
    return std::nullopt;
  }
  PreparedLevel level;
  level.sceneName = content::MapSceneName(map);
  level.map = map;
  // The path is captured by value, as the function outlives this call.
  level.build = [&library, map](Scene& scene, content::Diagnostics& problems) {
    return library.BuildMapScene(scene, map, problems);
  };
  content::SetPlayedMap({level.sceneName, map, content::MapLevelNumber(map)});
  // Registers a copy of the builder, since `level` itself is handed to the caller. This wrapper
  // logs the problems and passes on their number as the error.
  scenes.AddScene(level.sceneName, [build = level.build](Scene& scene, std::string& error) {
    content::Diagnostics problems;
    bool ok = build(scene, problems);
    problems.LogAll();
    if (!ok) error = std::to_string(problems.count()) + " content problems (bankshot validate lists them)";
    return ok;
  });
  return level;
}

}  // namespace

std::optional<PreparedLevel> PrepareLevel(SceneManager& scenes, const content::ContentLibrary& library,
                                          const LevelSource& source) {
  // A map wins when both names are set.
  if (!source.map.empty()) return ForMap(scenes, library, source.map);
  PreparedLevel level;
  level.sceneName = source.scene;
  if (level.sceneName.empty()) {
    if (scenes.buildList().empty()) {
      Log::Error("the build list has no scenes");
      return std::nullopt;
    }
    level.sceneName = scenes.buildList().front();
  } else if (SceneManager::BuildIndexOf(level.sceneName) < 0) {
    Log::Error("unknown scene '" + level.sceneName + "'");
    return std::nullopt;
  }
  // A level is its map: that is the file a watch follows.
  if (const content::LevelFile* map = library.LevelOfScene(level.sceneName))
    level.map = map->map;
  else
    level.sceneFile = library.SceneFile(level.sceneName);
  level.build = [&library](Scene& scene, content::Diagnostics& problems) {
    return library.BuildScene(scene, problems);
  };
  return level;
}

}  // namespace bs
