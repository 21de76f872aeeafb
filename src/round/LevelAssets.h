#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "round/Level.h"

namespace KX {

// The level number an asset name stands for: every "Level" removed, blanks
// trimmed, the rest read as a 32-bit integer ("Level 3", "Level12"). Scene
// names use the same rule.
std::optional<int> LevelNumberOf(std::string_view name);

// Every Level asset of the folder (one JSON file each, named after the asset),
// sorted by level number, equal numbers keeping their loading order. Files
// that cannot be read, or whose name holds no number, are reported and left
// out; `problems` gets one line per such file when given.
std::vector<Level> LoadLevelAssets(const std::filesystem::path& folder, std::vector<std::string>* problems = nullptr);

// The folder of the game's Level assets under the content folder.
std::filesystem::path LevelAssetFolder();

}  // namespace KX
