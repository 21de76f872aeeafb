/*
 * Keeps the scenes whose names reduce to a number: "Loading", "Level 3" gives one level, number 3,
 * index 1.
 */
#include "platform/content/BuildList.h"

#include "platform/content/ConfigAssets.h"

namespace bs::content {

std::vector<ListedLevel> LevelsOfBuildList(const std::vector<std::string>& scenes) {
  std::vector<ListedLevel> levels;
  for (std::size_t i = 0; i < scenes.size(); ++i)
    if (auto n = ReduceAssetName(scenes[i], "Level")) levels.push_back({*n, i});
  return levels;
}

}  // namespace bs::content
