/*
 * Derives level numbers and scene names from map file names, and keeps the one map being played.
 * SetPlayedMap replaces that map, and the lookups return pointers into the same storage.
 */
#include "platform/content/MapScene.h"

#include <cctype>

namespace bs::content {
namespace {

std::optional<MapScene>& Played() {
  static std::optional<MapScene> map;
  return map;
}

}  // namespace

std::optional<int> MapLevelNumber(const std::filesystem::path& file) {
  const std::string stem = file.stem().string();
  constexpr std::string_view kWord = "level";
  if (stem.size() <= kWord.size()) return std::nullopt;
  for (std::size_t i = 0; i < kWord.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(stem[i])) != kWord[i]) return std::nullopt;
  std::size_t at = kWord.size();
  // At most one separator is skipped, so "level__3" has no number.
  if (stem[at] == '_' || stem[at] == '-' || stem[at] == ' ') ++at;
  // Nine digits at most, so that the number fits an int.
  if (at == stem.size() || stem.size() - at > 9) return std::nullopt;
  int number = 0;
  for (; at < stem.size(); ++at) {
    if (!std::isdigit(static_cast<unsigned char>(stem[at]))) return std::nullopt;
    // For "Level-12" the digits start at index 6, and number goes from 0 to 1 to 12. Leading zeros
    // vanish, so "level_007" is played as "Level 7".
    number = number * 10 + (stem[at] - '0');
  }
  return number;
}

std::string MapSceneName(const std::filesystem::path& file) {
  if (auto number = MapLevelNumber(file)) return "Level " + std::to_string(*number);
  return file.filename().string();
}

void SetPlayedMap(MapScene map) { Played() = std::move(map); }

const MapScene* PlayedMap() { return Played() ? &*Played() : nullptr; }

const MapScene* PlayedMapFor(std::string_view sceneName) {
  const MapScene* map = PlayedMap();
  return map && map->sceneName == sceneName ? map : nullptr;
}

}  // namespace bs::content
