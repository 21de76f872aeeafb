#pragma once

#include <string>

#include "solver/LevelSolver.h"

namespace KX {

struct SolveOptions;

// Solves one level in a process of its own (the game's state is global), so
// that the caller can go on to the next.
LevelReport SolveLevelApart(const SolveOptions& options, const std::string& scene, const std::string& out);

// `bankshot solve ...` (argv[0] is "solve"): solves one level or every level
// and prints what it found. Exit status: 0 when every level asked for was
// proven with three stars, 1 when one was not (or the game cannot start),
// 2 for a bad command line or an unknown scene.
int RunSolve(int argc, const char* const* argv);

}  // namespace KX
