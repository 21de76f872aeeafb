#pragma once

#include <cstdint>
#include <string>

#include "solver/SolveOptions.h"

namespace KX {

// What solving one level found.
struct LevelReport {
  std::string scene;
  std::string error;     // the level could not be searched; empty when it was
  bool proven = false;   // its best solution replayed to a three-star win
  int stars = 0;         // of that replay; 0 when no win was found or it did not replay
  int par = 0;           // fewest shots that win; 0: no win found
  int shots = 0;         // of the best solution
  int bullets = 0;       // the level's budget
  double killShare = 0;  // of the first-shot directions
  double threeStarShare = 0;
  double parShare = 0;
  std::int64_t shotsTried = 0;
  double gameSeconds = 0;      // simulated, every process together
  double simulationSpeed = 0;  // game seconds per processor second of playing shots alone: times real time on one core
  double wallSeconds = 0;
  double threeStarsAfter = 0;  // of the search, until its first three-star win; 0 when none
  int jobs = 1;
  bool complete = false;  // the search ran to its end within the budget
  int faults = 0;         // tries that crashed or whose replay went another way
  std::string solution;   // the replay input of the best solution; empty when none
  // Against a finger (when the model is on): the narrowest window of any
  // shot of the stored solution, in degrees and in touch pixels at the drag
  // length at 540x960, and whether every shot wins across the whole model.
  bool fingerModel = false;
  bool fingerHolds = false;
  double windowDegrees = 0;
  double windowPixels = 0;
  int windowShot = 0;                                      // 1-based: the shot with the narrowest window
  std::string fingerFailure;                               // why the proof fails; empty when it holds
  bool timing = false;                                     // the map says the level's idea is timing
  int players = 0;                                         // rounds of each simulated player; 0: none played
  double sprayWins = 0, straightWins = 0, steadyWins = 0;  // shares of those rounds won
  int seeds = 0;                                           // on how many seeds the solution replayed to three stars
};

// Solves `scene` in this process, which must hold no game yet (it becomes
// one): plays on empty saves, searches, writes the best solution to `out`
// (unless empty) and replays it as `bankshot --headless --input` does.
LevelReport SolveLevel(const SolveOptions& options, const std::string& scene, const std::string& out);

}  // namespace KX
