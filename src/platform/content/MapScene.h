#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace bs::content {

// A Tiled map played on its own in the level base, without a scene file
// (bankshot --map).
struct MapScene {
  std::string sceneName;           // "Level N" for a map numbered N, else the file name
  std::filesystem::path file;      // the map
  std::optional<int> levelNumber;  // the number in the file name, see MapLevelNumber
};

// The level number a map's file name gives: "level_3.tmj", "Level 3.tmj",
// "level-3.tmj" and "level3.tmj" are 3; any other name has none.
std::optional<int> MapLevelNumber(const std::filesystem::path& file);

// The scene name a map is played under: "Level N" when it has a number, so
// that the level's asset, its progress and its analytics are the numbered
// level's; else the file name.
std::string MapSceneName(const std::filesystem::path& file);

// The map played in this run, once set; one at a time.
void SetPlayedMap(MapScene map);
const MapScene* PlayedMap();
// The played map when `sceneName` is its scene, else null.
const MapScene* PlayedMapFor(std::string_view sceneName);

}  // namespace bs::content
