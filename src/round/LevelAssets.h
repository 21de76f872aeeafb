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

template <>
struct RecordDescription<KX::PlayerSettings> {
  static void Describe(TypeBuilder<KX::PlayerSettings>& d);
};
template <>
struct RecordDescription<KX::EnemySettings> {
  static void Describe(TypeBuilder<KX::EnemySettings>& d);
};
template <>
struct RecordDescription<KX::MiscSettings> {
  static void Describe(TypeBuilder<KX::MiscSettings>& d);
};
template <>
struct RecordDescription<KX::Level> {
  static void Describe(TypeBuilder<KX::Level>& d);
};

}  // namespace bs::content

namespace KX {

// The level number a name stands for: every "Level" removed, blanks trimmed,
// the rest read as a 32-bit integer ("Level 3", "Level12"). Asset names and
// scene names use the same rule.
inline std::optional<int> LevelNumberOf(std::string_view name) { return bs::content::ReduceAssetName(name, "Level"); }

// Declares the level's settings as map properties (bullets, ricochets,
// bulletSpeed, ..., background), so that maps may set them and validate
// checks them.
void DeclareLevelSettings();

// The settings a level's map sets, over those `level` already holds.
void ApplyMapSettings(const bs::content::MapSettingValues& values, Level& level);

// Every level of the content, sorted by level number: the Level asset of its
// number (one JSON file each, named after the asset) with its map's settings
// over it. Problems are logged, and added to `problems` when given.
std::vector<Level> LoadLevelAssets(const bs::content::ContentLibrary& library,
                                   std::vector<std::string>* problems = nullptr);

// A map's level: `level` with the map's settings over it. Problems as above.
Level LevelFromMap(const bs::content::ContentLibrary& library, const std::filesystem::path& map, Level level,
                   std::vector<std::string>* problems = nullptr);

// The folder the project keeps its Level assets in.
std::string LevelAssetFolder(const bs::content::ContentLibrary& library);

}  // namespace KX
