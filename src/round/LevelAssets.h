#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/ConfigAssets.h"
#include "platform/content/MapSettings.h"
#include "shared/Level.h"

namespace bs::content {
class ContentLibrary;
}

namespace KX {

// The level number a name stands for: every "Level" removed, blanks trimmed,
// the rest read as a 32-bit integer ("Level 3", "Level12"). Scene names and
// map names use the same rule.
inline std::optional<int> LevelNumberOf(std::string_view name) { return bs::content::ReduceAssetName(name, "Level"); }

// Declares the level's settings as map properties (bullets, ricochets,
// bulletSpeed, ..., background), so that maps may set them and validate
// checks them.
void DeclareLevelSettings();

// The settings a level's map sets, over those `level` already holds.
void ApplyMapSettings(const bs::content::MapSettingValues& values, Level& level);

// Every level of the content in number order, each with the settings its map
// sets (the defaults where it sets none). Problems are logged, and added to
// `problems` when given.
std::vector<Level> LoadLevelAssets(const bs::content::ContentLibrary& library,
                                   std::vector<std::string>* problems = nullptr);

// A map's level: `level` with the map's settings over it. Problems as above.
Level LevelFromMap(const bs::content::ContentLibrary& library, const std::filesystem::path& map, Level level,
                   std::vector<std::string>* problems = nullptr);

}  // namespace KX
