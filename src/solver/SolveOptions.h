#pragma once

#include <optional>
#include <string>

namespace KX {

// What `bankshot solve` was asked for.
struct SolveOptions {
  std::string scene;                       // one level; empty with `all` or `map`
  std::string map;                         // a Tiled map played in the level base, instead of a scene
  bool all = false;                        // every level of the build list
  std::string out;                         // the solution's replay input; with `all`, a folder for one file per level
  std::string chart;                       // with `all`: the difficulty chart, PNG
  std::string contentDir;                  // content to solve instead of the built-in one
  int jobs = 0;                            // worker processes at once; 0: one per core
  double budget = 120;                     // wall seconds of search per level
  bool first = false;                      // stop at the first three-star win found; the shares are then lower bounds
  int directions = 360;                    // first-shot directions tried from each position, evenly round the muzzle
  double finger = 0.6;                     // degrees to each side of a shot that must win too; 0: the exact shot alone
  double late = 0.3;                       // seconds later than a shot that it must still win when fired
  int players = 0;                         // rounds played by each simulated player after the search; 0: none
  double error = 0.3;                      // degrees: the steady hand's Gaussian error per shot
  std::string program = "/proc/self/exe";  // what replays a solution to prove it: this program unless a tool says
};

// Parses the arguments after `solve` (argv[0] is "solve"). On a bad command
// line (or --help) returns nullopt with the text to print in `message` and
// the exit status in `exitCode` (2 for a bad one, 0 for help).
std::optional<SolveOptions> ParseSolveOptions(int argc, const char* const* argv, std::string& message, int& exitCode);

}  // namespace KX
