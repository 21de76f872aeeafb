/*
 * Runs the solve command: it chooses the scenes, solves them one after another in forked children
 * and prints a report for each, with a table and a chart on request. RunSolve parses the options,
 * gets the build list through one child and then calls SolveLevelApart for each scene. A report
 * crosses the pipe of InChild as JSON, written by ToJson and read by FromJson, so a new field has
 * to be added to both. The parent keeps only the reports, from which the printing, the chart and
 * the exit status are drawn.
 */
#include "solver/Solve.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/CommandLine.h"
#include "platform/app/Runtime.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/SceneManager.h"
#include "round/LevelAssets.h"
#include "solver/DifficultyChart.h"
#include "solver/LevelSolver.h"
#include "solver/SolveOptions.h"

namespace KX {
namespace {

// The game's state is global: each level is played in a process of its own,
// which hands back its answer as text.
std::optional<std::string> InChild(const std::function<std::string()>& work) {
  int fds[2];
  if (pipe(fds) != 0) return std::nullopt;
  // Text still buffered at the fork would exist in both processes and be printed twice, as the
  // child flushes too.
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) return std::nullopt;
  if (pid == 0) {
    close(fds[0]);
    const std::string text = work();
    // A write to a pipe may take fewer bytes than offered, so the loop carries on from where the
    // last one stopped.
    for (std::size_t done = 0; done < text.size();) {
      const ssize_t n = write(fds[1], text.data() + done, text.size() - done);
      // The non-zero status makes the parent throw away the part of the answer already sent.
      if (n <= 0) _exit(3);
      done += static_cast<std::size_t>(n);
    }
    std::fflush(nullptr);
    // Leaves without running the exit handlers and static destructors copied from the parent; that
    // is why the flush before it is explicit.
    _exit(0);
  }
  // The parent has to drop its own write end, or the read below would never see the end of the
  // stream.
  close(fds[1]);
  std::string text;
  char buffer[4096];
  // The pipe is drained before the wait: a child whose answer is larger than the pipe holds would
  // block in write while the parent waited for it to exit.
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  close(fds[0]);
  int status = 0;
  // A child killed by a signal fails WIFEXITED, so a crash yields nullopt even if some text had
  // arrived.
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return text;
}

// The build list of the content, one scene a line.
std::optional<std::vector<std::string>> BuildList() {
  auto text = InChild([] {
    // Passes on only error lines, to stderr, for as long as the runtime is up.
    const int quiet = bs::Log::AddSink(
        [](bs::LogLevel level, std::string_view line) {
          if (level == bs::LogLevel::Error) std::fprintf(stderr, "%.*s\n", int(line.size()), line.data());
        },
        true);
    bs::CommandLine cl;
    cl.headless = true;
    bs::Runtime runtime(cl);
    std::string names;
    if (runtime.ok())
      for (const std::string& name : runtime.engine().scenes().buildList()) names += name + "\n";
    bs::Log::RemoveSink(quiet);
    // The marker tells a runtime that did not start from a build list that is merely empty.
    return runtime.ok() ? names : std::string("\x01");
  });
  if (!text || *text == "\x01") return std::nullopt;
  std::vector<std::string> names;
  // Every name was sent with a newline after it, so find succeeds each time and the last step
  // lands on the end of the text: "A\nB\n" is cut at 0 and 2 and stops at 4.
  for (std::size_t at = 0; at < text->size();) {
    const std::size_t end = text->find('\n', at);
    names.push_back(text->substr(at, end - at));
    at = end + 1;
  }
  return names;
}

// Each inner pair begins with a string, which is what makes the library build an object here and
// not an array of arrays.
nlohmann::json ToJson(const LevelReport& r) {
  return {{"scene", r.scene},
          {"error", r.error},
          {"proven", r.proven},
          {"stars", r.stars},
          {"par", r.par},
          {"shots", r.shots},
          {"bullets", r.bullets},
          {"killShare", r.killShare},
          {"threeStarShare", r.threeStarShare},
          {"parShare", r.parShare},
          {"shotsTried", r.shotsTried},
          {"gameSeconds", r.gameSeconds},
          {"simulationSpeed", r.simulationSpeed},
          {"wallSeconds", r.wallSeconds},
          {"threeStarsAfter", r.threeStarsAfter},
          {"jobs", r.jobs},
          {"complete", r.complete},
          {"faults", r.faults},
          {"fingerModel", r.fingerModel},
          {"fingerHolds", r.fingerHolds},
          {"windowDegrees", r.windowDegrees},
          {"windowPixels", r.windowPixels},
          {"windowShot", r.windowShot},
          {"fingerFailure", r.fingerFailure},
          {"timing", r.timing},
          {"seeds", r.seeds},
          {"players", r.players},
          {"sprayWins", r.sprayWins},
          {"straightWins", r.straightWins},
          {"steadyWins", r.steadyWins}};
}

// A missing key falls back to the default given beside it, so a key misspelt on one side shows up
// as a default value and not as an error.
LevelReport FromJson(const nlohmann::json& j) {
  LevelReport r;
  r.scene = j.value("scene", "");
  r.error = j.value("error", "");
  r.proven = j.value("proven", false);
  r.stars = j.value("stars", 0);
  r.par = j.value("par", 0);
  r.shots = j.value("shots", 0);
  r.bullets = j.value("bullets", 0);
  r.killShare = j.value("killShare", 0.0);
  r.threeStarShare = j.value("threeStarShare", 0.0);
  r.parShare = j.value("parShare", 0.0);
  // The type of the default decides the type that is read; a plain 0 would narrow this count to
  // int.
  r.shotsTried = j.value("shotsTried", std::int64_t{0});
  r.gameSeconds = j.value("gameSeconds", 0.0);
  r.simulationSpeed = j.value("simulationSpeed", 0.0);
  r.wallSeconds = j.value("wallSeconds", 0.0);
  r.threeStarsAfter = j.value("threeStarsAfter", 0.0);
  // Falls back to 1 and not 0, because PrintLevel divides by it.
  r.jobs = j.value("jobs", 1);
  r.complete = j.value("complete", false);
  r.faults = j.value("faults", 0);
  r.fingerModel = j.value("fingerModel", false);
  r.fingerHolds = j.value("fingerHolds", false);
  r.windowDegrees = j.value("windowDegrees", 0.0);
  r.windowPixels = j.value("windowPixels", 0.0);
  r.windowShot = j.value("windowShot", 0);
  r.fingerFailure = j.value("fingerFailure", "");
  r.timing = j.value("timing", false);
  r.seeds = j.value("seeds", 0);
  r.players = j.value("players", 0);
  r.sprayWins = j.value("sprayWins", 0.0);
  r.straightWins = j.value("straightWins", 0.0);
  r.steadyWins = j.value("steadyWins", 0.0);
  return r;
}

}  // namespace

LevelReport SolveLevelApart(const SolveOptions& options, const std::string& scene, const std::string& out) {
  auto text = InChild([&] { return ToJson(SolveLevel(options, scene, out)).dump(); });
  if (text) {
    // With exceptions off, text that does not parse gives a discarded value. That is no object, so
    // it ends in the failed report below, like a child that died.
    auto parsed = nlohmann::json::parse(*text, nullptr, false);
    if (parsed.is_object()) return FromJson(parsed);
  }
  // A lost child still yields a report with its scene and an error, so the caller's list keeps one
  // entry per scene and the run goes on.
  LevelReport failed;
  failed.scene = scene;
  failed.error = "the search stopped unexpectedly";
  return failed;
}

namespace {

// Takes a share from 0 to 1: 0.125 becomes "12.5%".
std::string Percent(double share) {
  char text[16];
  std::snprintf(text, sizeof text, "%.1f%%", share * 100);
  return text;
}

void PrintLevel(const LevelReport& r, const std::string& out) {
  if (!r.error.empty()) {
    std::printf("%s: not solved: %s\n", r.scene.c_str(), r.error.c_str());
    return;
  }
  // The plain "no" remains when no stars were won. Three stars without proof blame the finger only
  // if the model was on and did not hold; otherwise the stars found are named.
  std::string verdict = "no";
  if (r.proven)
    verdict = r.fingerModel
                  ? "yes (the solution replays to three stars, and so does every shot a finger may make of it)"
                  : "yes (the solution replays to three stars)";
  else if (r.stars == 3 && r.fingerModel && !r.fingerHolds)
    verdict = "no: too narrow for a finger: " + r.fingerFailure;
  else if (r.stars > 0)
    verdict = "no (best found: " + std::to_string(r.stars) + ")";
  std::printf("%s: three stars: %s\n", r.scene.c_str(), verdict.c_str());
  if (r.fingerModel && r.windowShot > 0)
    std::printf("  window: %.1f degrees (%.1f touch pixels at 540x960) at its narrowest, shot %d of %d%s\n",
                r.windowDegrees, r.windowPixels, r.windowShot, r.shots,
                r.timing ? "; a timing level: each shot within 0.1 s either way" : "");
  else if (r.fingerModel && !r.fingerFailure.empty())
    std::printf("  window: none measured: %s\n", r.fingerFailure.c_str());
  if (r.players > 0)
    std::printf(
        "  simulated players, %d rounds each: random spray wins %s, straight at the enemies %s, a steady hand %s\n",
        r.players, Percent(r.sprayWins).c_str(), Percent(r.straightWins).c_str(), Percent(r.steadyWins).c_str());
  if (r.seeds > 0) std::printf("  replayed to three stars on %d seeds of %d\n", r.seeds, 3);
  std::printf("  par: %s (of %d bullets)\n", r.par > 0 ? std::to_string(r.par).c_str() : "none found", r.bullets);
  std::printf("  first-shot directions that kill at least one enemy: %s\n", Percent(r.killShare).c_str());
  // A search cut short can only have missed winning directions, so its share is printed as a lower
  // bound.
  std::printf("  first-shot directions that lead to a three-star win: %s%s\n", Percent(r.threeStarShare).c_str(),
              r.complete ? "" : " at least (the search did not finish)");
  std::printf("  first-shot directions that begin a win in par shots: %s\n", Percent(r.parShare).c_str());
  std::printf("  time: %.1f s on %d processes; %lld shots tried, %.0f s of game time\n", r.wallSeconds, r.jobs,
              static_cast<long long>(r.shotsTried), r.gameSeconds);
  if (r.threeStarsAfter > 0) std::printf("  first three-star win found after %.1f s\n", r.threeStarsAfter);
  // The first figure is averaged over the processes: 6000 game seconds in 120 wall seconds on 10
  // processes give 5. A wall time of zero prints 0 instead of dividing by it.
  std::printf("  speed: %.0f game seconds per wall second per process; the game alone %.0f times real time\n",
              r.wallSeconds > 0 ? r.gameSeconds / r.wallSeconds / r.jobs : 0.0, r.simulationSpeed);
  // Determinism makes a fault a bug of the game or the solver, never chance.
  if (r.faults > 0) std::printf("  faults: %d tries crashed or replayed another way\n", r.faults);
  if (!out.empty() && r.shots > 0) std::printf("  solution (%d shots): %s\n", r.shots, out.c_str());
}

// Levels that ended in an error get a row too, although PrintLevel stops after their message.
void PrintTable(const std::vector<LevelReport>& levels) {
  std::printf(
      "\n| level | three stars | par | shots | bullets | window | first shots that kill | lead to three stars "
      "| win in par | spray | straight | steady hand | shots tried | time |\n");
  // Markdown needs as many cells here as in the heading; a new column means changing the heading,
  // this line and the row format together.
  std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
  for (const LevelReport& r : levels) {
    char window[48] = "-";
    if (r.windowShot > 0) std::snprintf(window, sizeof window, "%.1f° (%.1f px)", r.windowDegrees, r.windowPixels);
    // A dash keeps "no rounds were played" apart from a player who won 0.0% of them.
    const auto played = [&r](double share) { return r.players > 0 ? Percent(share) : std::string("-"); };
    std::printf("| %s | %s | %s | %d | %d | %s | %s | %s | %s | %s | %s | %s | %lld | %.1f s |\n", r.scene.c_str(),
                r.proven ? "yes" : "NO", r.par > 0 ? std::to_string(r.par).c_str() : "-", r.shots, r.bullets, window,
                Percent(r.killShare).c_str(), Percent(r.threeStarShare).c_str(), Percent(r.parShare).c_str(),
                played(r.sprayWins).c_str(), played(r.straightWins).c_str(), played(r.steadyWins).c_str(),
                static_cast<long long>(r.shotsTried), r.wallSeconds);
  }
}

// Returns the status for a bad request, so that callers can report and leave in one statement.
int Fail(const std::string& message) {
  std::fprintf(stderr, "bankshot solve: %s\n", message.c_str());
  return 2;
}

}  // namespace

int RunSolve(int argc, const char* const* argv) {
  std::string message;
  int exitCode = 0;
  auto options = ParseSolveOptions(argc, argv, message, exitCode);
  if (!options) {
    // Help arrives here as well, with status 0, and goes to stdout so that it can be piped;
    // complaints go to stderr.
    std::fprintf(exitCode == 0 ? stdout : stderr, "%s\n", message.c_str());
    return exitCode;
  }
  // Comes before the first fork, so that the child reading the build list and those solving levels
  // inherit the folder.
  if (!options->contentDir.empty()) bs::Paths::SetContentDir(options->contentDir);
  auto list = BuildList();
  if (!list) {
    std::fprintf(stderr, "bankshot solve: cannot start: the content cannot be read\n");
    return 1;
  }
  std::vector<std::string> scenes;
  if (options->all) {
    // Scenes of the build list without a level number are passed over.
    for (const std::string& name : *list)
      if (LevelNumberOf(name)) scenes.push_back(name);
    if (scenes.empty()) return Fail("the build list has no levels");
  } else if (!options->map.empty()) {
    std::error_code error;
    // The overload with an error code answers false for a path that cannot be examined, where the
    // other would throw.
    if (!std::filesystem::is_regular_file(options->map, error)) return Fail("no map file '" + options->map + "'");
    // Only the file name serves as the scene name in the report; the full path still reaches
    // SolveLevel in the options.
    scenes.push_back(std::filesystem::path(options->map).filename().string());
  } else {
    // The two checks are kept apart so that a misspelt name and a scene that is not a level get
    // different messages.
    if (std::find(list->begin(), list->end(), options->scene) == list->end())
      return Fail("unknown scene '" + options->scene + "'");
    if (!LevelNumberOf(options->scene)) return Fail("'" + options->scene + "' is no level");
    scenes.push_back(options->scene);
  }
  // Only with --all is the output path a folder. One that already exists is no error.
  if (options->all && !options->out.empty()) {
    std::error_code error;
    std::filesystem::create_directories(options->out, error);
    if (error) return Fail("cannot make the folder " + options->out + ": " + error.message());
  }

  std::vector<LevelReport> levels;
  bool allProven = true;
  for (const std::string& scene : scenes) {
    std::string out = options->out;
    // For the folder "sol", level number 3 is written to sol/level3.json. The number can be
    // dereferenced because with --all only scenes that have one were collected.
    if (options->all && !out.empty())
      out = (std::filesystem::path(out) / ("level" + std::to_string(*LevelNumberOf(scene)) + ".json")).string();
    levels.push_back(SolveLevelApart(*options, scene, out));
    PrintLevel(levels.back(), out);
    // Shows each result as soon as it is known, even when stdout is a file or a pipe and therefore
    // fully buffered.
    std::fflush(stdout);
    // One unproven level settles the exit status, but the remaining levels are still solved.
    allProven = allProven && levels.back().proven;
  }
  if (options->all) {
    PrintTable(levels);
    double wall = 0, proving = 0;
    for (const LevelReport& r : levels) wall += r.wallSeconds, proving += r.threeStarsAfter;
    std::printf("\n%zu levels: %.0f s in all; their first three-star wins found after %.0f s of search in all\n",
                levels.size(), wall, proving);
  }
  // Drawn after all the printing, so a chart that cannot be written costs none of the results,
  // though it makes the status 1 even when every level was proven.
  if (!options->chart.empty()) {
    std::string error;
    if (!WriteDifficultyChart(options->chart, levels, error)) {
      std::fprintf(stderr, "bankshot solve: %s\n", error.c_str());
      return 1;
    }
    std::printf("chart: %s\n", options->chart.c_str());
  }
  return allProven ? 0 : 1;
}

}  // namespace KX
