/*
 * Solves one level from load to proof. It loads the level on scratch saves, plays up to the first
 * moment a shot is allowed, and hands that one ShotPlayer in turn to the search, the window
 * measuring and the simulated players. With the finger model on, the measured windows choose the
 * stored solution in place of the search's own ranking. The chosen shots are then written as an
 * input script and replayed in separate processes, once for each proof seed. A failure before the
 * search returns early with only the error set; later stages fill in the report as they go.
 */
#include "solver/LevelSolver.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <numbers>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/app/CommandLine.h"
#include "platform/app/DataFolder.h"
#include "platform/app/Runtime.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "solver/ShotPlayer.h"
#include "solver/ShotSearch.h"
#include "solver/ShotWindows.h"
#include "solver/SimulatedPlayers.h"

namespace KX {
namespace {

// Plays the solution through the program itself, as a player of the file
// would: the report of that run is the proof.
int ReplayedStars(const std::filesystem::path& input, const std::string& scene, double seconds,
                  const SolveOptions& options, std::uint64_t seed) {
  // Each way to fail ends in 0 stars, so the caller's minimum over the seeds needs no separate
  // error path.
  std::string error;
  auto folder = bs::Paths::MakeScratchDir("bankshot-solve-", error);
  if (!folder) return 0;
  const std::string report = (*folder / "report.json").string();
  std::vector<std::string> args = {"bankshot",
                                   "--headless",
                                   options.map.empty() ? "--scene" : "--map",
                                   options.map.empty() ? scene : options.map,
                                   "--input",
                                   input.string(),
                                   "--report",
                                   report,
                                   "--seconds",
                                   std::to_string(std::ceil(seconds)),
                                   "--seed",
                                   std::to_string(seed)};
  if (!options.contentDir.empty()) args.insert(args.end(), {"--content", options.contentDir});
  // These pointers lead into the strings of `args`, which must therefore stay unchanged until the
  // exec. execv needs the closing null pointer.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // A fork copies stdio buffers that are not yet written; flushing first leaves the child none of
  // the parent's pending text.
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execv(options.program.c_str(), argv.data());
    // Reached only when execv fails. _exit skips the exit handlers and destructors copied from the
    // parent, and a nonzero status makes the parent count the run as failed.
    _exit(127);
  }
  int status = 0;
  // A failed fork (-1), a child ended by a signal and a nonzero exit status all count as not
  // having run.
  const bool ran = pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  std::ifstream in(report);
  // With exceptions turned off by the last argument, a missing or broken report gives a discarded
  // value, which is tested before a field is read.
  auto parsed = ran ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json(nullptr);
  std::error_code ignored;
  std::filesystem::remove_all(*folder, ignored);
  if (!ran) return 0;
  if (parsed.is_discarded() || parsed.value("result", "") != "won") return 0;
  return parsed.value("stars", 0);
}

// Seeds a proof replays on besides the first: what decides a round must not
// follow the seed, and these show it does not.
constexpr std::uint64_t kProofSeeds[] = {1, 2, 50};

// The waits the search tries on a timing level, seconds after the player may shoot.
constexpr double kWaitStep = 0.5;
// Itself included: the loop in SolveLevel allows 1e-9 for rounding, so the waits are 0.5, 1.0,
// 1.5, 2.0 and 2.5 seconds, each rounded to whole frames.
constexpr double kLongestWait = 2.5;

// A strict order: holding counts before width, so a solution that holds at 1 degree beats one that
// fails at 3. On a full tie it is false, and the earlier candidate stays.
bool Better(const WindowReport& a, const WindowReport& b) {
  if (a.holds != b.holds) return a.holds;
  if (a.narrowest != b.narrowest) return a.narrowest > b.narrowest;
  return a.solution.size() < b.solution.size();
}

// The candidate whose narrowest window is widest, those that hold first and
// then those with fewer shots (or, when `firstThatHolds`, the first candidate
// that holds); nullopt when no candidate could be measured.
std::optional<WindowReport> WidestWindow(ShotPlayer& player, const std::vector<Candidate>& candidates,
                                         const FingerModel& model, int jobs,
                                         std::chrono::steady_clock::time_point deadline, bool firstThatHolds,
                                         int& faults) {
  std::optional<WindowReport> best;
  for (const Candidate& c : candidates) {
    WindowReport r = MeasureWindows(player, c.shots, model, jobs, deadline, faults);
    if (r.solution.empty()) continue;
    if (!best || Better(r, *best)) best = std::move(r);
    // `best` is set by now, since candidates without a solution were skipped above. The clock is
    // read after a measurement, so even a deadline already past lets the first candidate be
    // measured.
    if ((firstThatHolds && best->holds) || std::chrono::steady_clock::now() >= deadline) break;
  }
  return best;
}

}  // namespace

LevelReport SolveLevel(const SolveOptions& options, const std::string& scene, const std::string& out) {
  const auto started = std::chrono::steady_clock::now();
  LevelReport report;
  report.scene = scene;
  // hardware_concurrency may return 0 when the count is unknown; at least one job is needed.
  report.jobs = options.jobs > 0 ? options.jobs : std::max(1u, std::thread::hardware_concurrency());
  bs::DataFolder data;
  if (!data.UseScratch()) {
    report.error = "no folder for the saves of the search";
    return report;
  }
  // Only what goes wrong is said, and only until the search starts: after
  // that every try of every process would say it again.
  bool speak = true;
  // Takes the sink out on every return path. It is declared after `speak`, which the callback
  // refers to, and so is destroyed before it.
  struct Sink {
    int id;
    ~Sink() { bs::Log::RemoveSink(id); }
  } sink{bs::Log::AddSink(
      [&scene, &speak](bs::LogLevel level, std::string_view text) {
        if (speak && level == bs::LogLevel::Error)
          std::fprintf(stderr, "%s: %.*s\n", scene.c_str(), int(text.size()), text.data());
      },
      true)};
  bs::CommandLine cl;
  cl.headless = true;
  if (options.map.empty())
    cl.scene = scene;
  else
    cl.map = options.map;
  bs::Runtime runtime(cl);
  if (!runtime.ok() || !runtime.LoadFirstScene()) {
    report.error = "the level cannot be loaded";
    return report;
  }
  // The same cl.frameTime steps the game, turns waits into frames and times the script; with
  // different values the stored shots would land in other frames.
  ShotPlayer player(runtime.engine(), cl.frameTime);
  if (!player.Start(report.error)) return report;
  // Set before the search, so that processes forked from here on inherit the silence.
  speak = false;

  FingerModel model;
  model.halfWidthDegrees = options.finger;
  model.lateSeconds = options.late;
  const std::string* timing = runtime.engine().scenes().active().MapProperty("timing");
  // Only the exact text "true" turns timing on; a map without the property counts as not timed.
  model.timing = report.timing = timing && *timing == "true";
  report.fingerModel = model.enabled();

  SearchSettings settings;
  settings.directions = options.directions;
  settings.jobs = report.jobs;
  settings.budgetSeconds = options.budget;
  settings.stopAtThreeStars = options.first;
  settings.widthMatters = model.enabled();
  settings.waitedStep = 3;
  // A mover may block a line when the player may first shoot and clear it
  // later: waits across most of a swing's period, a finger's window apart.
  if (model.timing)
    for (double wait = kWaitStep; wait <= kLongestWait + 1e-9; wait += kWaitStep)
      settings.waits.push_back(std::lround(wait / cl.frameTime));
  // Reckoned anew at each call: every round of measuring gets a whole budget of its own, not what
  // the search left, so a solve can take longer than options.budget.
  const auto budgetFromNow = [&options] {
    return std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                  std::chrono::duration<double>(options.budget));
  };
  std::optional<WindowReport> windows;
  int windowFaults = 0;
  // Stopping at the first three-star win means the first a finger can make.
  if (options.first && model.enabled())
    settings.acceptThreeStars = [&](const std::vector<Candidate>& candidates) {
      // The widest result is kept across calls, so the answer says whether a solution measured so
      // far holds, not just one of these candidates. The lambda refers to locals of SolveLevel,
      // which outlive the search.
      auto measured = WidestWindow(player, candidates, model, report.jobs, budgetFromNow(), true, windowFaults);
      if (measured && (!windows || Better(*measured, *windows))) windows = std::move(measured);
      return windows && windows->holds;
    };
  ShotSearch search(player, settings);
  SearchResult found = search.Run();
  // Counted apart until now because `found` does not exist yet while the callback runs inside the
  // search.
  found.faults += windowFaults;
  if (model.enabled() && !options.first && !found.candidates.empty())
    windows = WidestWindow(player, found.candidates, model, report.jobs, budgetFromNow(), false, found.faults);
  if (model.enabled() && !found.candidates.empty()) {
    if (windows) {
      // The solution, its stars and its end frame must change together: the end frame later sets
      // how long the proof runs.
      found.best = windows->solution;
      found.bestStars = 3;
      found.bestEndFrame = windows->endFrame;
      found.framesSimulated += windows->frames;
      found.shotsTried += windows->tries;
      report.fingerHolds = windows->holds;
      report.fingerFailure = windows->failure;
      report.windowDegrees = windows->narrowest;
      report.windowShot = windows->narrowestShot;
      // Arc length, the angle in radians times the drag length: 2 degrees at a drag of 100 pixels
      // would be about 3.5 pixels.
      report.windowPixels = windows->narrowest * std::numbers::pi / 180 * model.dragPixels;
    }
  } else if (model.enabled()) {
    report.fingerFailure = "no three-star win to measure";
  }
  if (options.players > 0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::hours(1);
    // Runs after the windows have had their say, so the rates belong to the solution that is
    // stored.
    const PlayerRates rates =
        SimulatePlayers(player, found.best, options.players, options.error, 1, report.jobs, deadline, found.faults);
    report.players = rates.rounds;
    report.sprayWins = rates.spray;
    report.straightWins = rates.straight;
    report.steadyWins = rates.steady;
  }
  report.par = found.par;
  report.bullets = found.bulletBudget;
  report.killShare = found.killShare;
  report.threeStarShare = found.threeStarShare;
  report.parShare = found.parShare;
  report.shotsTried = found.shotsTried;
  report.gameSeconds = static_cast<double>(found.framesSimulated) * cl.frameTime;
  report.complete = found.complete;
  report.threeStarsAfter = found.threeStarsAfter;
  report.faults = found.faults;
  // Without processor time spent on shots there is nothing to divide by, and the speed stays 0.
  if (found.shotCpuSeconds > 0)
    report.simulationSpeed = static_cast<double>(found.shotFrames) * cl.frameTime / found.shotCpuSeconds;
  report.shots = static_cast<int>(found.best.size());
  if (!found.best.empty()) {
    report.solution = ShotPlayer::ScriptText(found.best, cl.frameTime);
    std::string error;
    std::filesystem::path file = out;
    std::optional<std::filesystem::path> scratch;
    // The replays read the solution from a file, so one is needed even when the caller wants none.
    // If the scratch folder fails, `file` stays empty and the next test reports the error.
    if (file.empty()) {
      scratch = bs::Paths::MakeScratchDir("bankshot-solution-", error);
      if (scratch) file = *scratch / "solution.json";
    }
    if (file.empty() || !bs::Paths::WriteFile(file, report.solution, false, error)) {
      report.error = "cannot write the solution: " + error;
    } else {
      // A second past the rating, for the win panel.
      const double seconds = static_cast<double>(found.bestEndFrame) * cl.frameTime + 1;
      // Starts at the top so that the minimum is the worst replay. Replays of 3, 2 and 3 stars
      // give 2 stars on 2 seeds, which is not proven.
      report.stars = 3;
      for (const std::uint64_t seed : kProofSeeds) {
        const int stars = ReplayedStars(file, scene, seconds, options, seed);
        report.stars = std::min(report.stars, stars);
        if (stars == 3) ++report.seeds;
      }
      report.proven = report.stars == 3 && (!report.fingerModel || report.fingerHolds);
    }
    // Only now, since each replay reads its input from this folder.
    std::error_code ignored;
    if (scratch) std::filesystem::remove_all(*scratch, ignored);
  }
  report.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return report;
}

}  // namespace KX
