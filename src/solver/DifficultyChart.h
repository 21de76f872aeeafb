#pragma once

#include <filesystem>
#include <vector>

#include "solver/LevelSolver.h"

namespace KX {

// Draws par and openness by level as a PNG: a bar per level for its par
// (against its bullet budget) and a line for the share of first shots that
// lead to a three-star win. False, with a line in `error`, when it cannot be
// written.
bool WriteDifficultyChart(const std::filesystem::path& file, const std::vector<LevelReport>& levels,
                          std::string& error);

}  // namespace KX
