/*
 * Turns the arguments of solve into a SolveOptions in three stages: the library parses them and
 * checks ranges and conflicts, then the floating-point values must be finite, then something to
 * solve must have been named. The first stage that fails fills the message and the exit code and
 * returns nullopt; on success both are left untouched.
 */
#include "solver/SolveOptions.h"

#include <CLI/CLI.hpp>
#include <cmath>

namespace KX {

std::optional<SolveOptions> ParseSolveOptions(int argc, const char* const* argv, std::string& message, int& exitCode) {
  // The options below are bound to these fields, so a flag that is not given leaves the default of
  // the struct in place.
  SolveOptions o;
  CLI::App app{"Searches the shots of a level headless and writes its best solution as a replay input",
               "bankshot solve"};
  auto* scene = app.add_option("--scene", o.scene, "The level to solve (for example \"Level 3\")");
  auto* map = app.add_option("--map", o.map, "The Tiled map to solve, played in the level base")->excludes(scene);
  // Together with the exclusion on --map, this makes the three ways of choosing a level rule each
  // other out.
  auto* all = app.add_flag("--all", o.all, "Solve every level of the build list and print the table")
                  ->excludes(scene)
                  ->excludes(map);
  app.add_option("--out", o.out, "Write the solution here (with --all: a folder, one level<N>.json each)");
  app.add_option("--chart", o.chart, "With --all: draw par and openness by level into this PNG")->needs(all);
  app.add_option("--content", o.contentDir, "Solve the content in this folder");
  // The range starts at 1, so the 0 that stands for one process per core comes only from leaving
  // the flag out.
  app.add_option("--jobs", o.jobs, "Worker processes at once (default: one per core)")->check(CLI::Range(1, 1024));
  app.add_option("--budget", o.budget, "Seconds of search per level, wall time (default 120)")
      ->check(CLI::Range(0.001, 86400.0));
  app.add_flag("--first", o.first, "Stop at the first three-star win (the shares are then lower bounds)");
  app.add_option("--directions", o.directions, "Directions tried from each position (default 360)")
      ->check(CLI::Range(4, 4096));
  app.add_option("--finger", o.finger,
                 "Degrees to each side of every shot of a proof that must win as well, as a finger aims "
                 "(default 0.6; 0 proves the exact shots alone)")
      ->check(CLI::Range(0.0, 10.0));
  app.add_option("--late", o.late, "Seconds later than every shot of a proof that it must still win (default 0.3)")
      ->check(CLI::Range(0.0, 2.0));
  app.add_option("--players", o.players,
                 "After the search, play this many rounds of each simulated player (random spray, straight at "
                 "the enemies, a steady hand following the solution) and print how often each wins")
      ->check(CLI::Range(0, 100000));
  app.add_option("--error", o.error, "The steady hand's error per shot, degrees (default 0.3)")
      ->check(CLI::Range(0.0, 45.0));
  try {
    // The library takes argv[0] as the program's name and parses from argv[1].
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // A request for help is thrown as a ParseError too, with exit code 0. The library's other
    // codes are all folded into 2.
    exitCode = e.get_exit_code() == 0 ? 0 : 2;
    message = e.get_exit_code() == 0 ? app.help()
                                     : std::string(e.what()) + "\nRun bankshot solve --help for more information.";
    return std::nullopt;
  }
  // The library lets NaN through its range check.
  if (!std::isfinite(o.budget) || !std::isfinite(o.finger) || !std::isfinite(o.late) || !std::isfinite(o.error)) {
    message = "--budget, --finger, --late and --error take numbers";
    exitCode = 2;
    return std::nullopt;
  }
  // Checked by hand because one of three is needed, so none can be marked as required. An empty
  // name counts as not given.
  if (o.scene.empty() && o.map.empty() && !o.all) {
    message = "solve needs --scene NAME, --map FILE or --all\nRun bankshot solve --help for more information.";
    exitCode = 2;
    return std::nullopt;
  }
  return o;
}

}  // namespace KX
