// The solver over a fixed level on every core, as `bankshot solve` runs it:
// how fast the search goes and how much of that is the game itself.
#include <benchmark/benchmark.h>

#include <thread>

#include "GameComponents.h"
#include "platform/app/ReplayReport.h"
#include "platform/core/Paths.h"
#include "replay/ReplayReport.h"
#include "solver/Solve.h"
#include "solver/SolveOptions.h"

namespace {

// A level in the middle of the curve; the heaviest so far is Level 7.
constexpr const char* kLevel = "Level 4";

void SolveLevel(benchmark::State& state) {
  KX::RegisterGameComponents();
  bs::SetReplayReporter(&KX::AddReplayReport);
  bs::Paths::SetContentDir(BANKSHOT_CONTENT_DIR);
  KX::SolveOptions options;
  options.scene = kLevel;
  options.program = BANKSHOT_PROGRAM;
  options.budget = 120;
  KX::LevelReport report;
  for (auto _ : state) {
    report = KX::SolveLevelApart(options, kLevel, "");
    if (!report.error.empty()) state.SkipWithError(report.error.c_str());
  }
  // Per core: the search's processes share the cores.
  const double cores = report.jobs;
  state.counters["game_s_per_wall_s_per_core"] = report.gameSeconds / report.wallSeconds / cores;
  state.counters["shots_tried"] = static_cast<double>(report.shotsTried);
  state.counters["times_real_time_game_alone"] = report.simulationSpeed;
  state.counters["three_stars"] = report.proven;
}

BENCHMARK(SolveLevel)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
