#include "platform/app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <string>
#include <system_error>

namespace bs {
namespace {

// Larger than any screen, small enough that pixel counts stay exact.
constexpr int kLargestPixels = 16384;

// One rule for every length of a run: a day of game time at most, so that a
// frame count stays an int (and a moment converts to one).
constexpr double kLongestSeconds = 86400;
constexpr int kMostFrames = 86400 * 60;

// "A<sep>B<sep>..." into exactly as many whole numbers, each from `least` to kLargestPixels.
bool ParseNumbers(const std::string& text, char separator, std::initializer_list<int*> into, int least) {
  const char* at = text.data();
  const char* end = text.data() + text.size();
  std::size_t index = 0;
  for (int* value : into) {
    if (index++ > 0) {
      if (at == end || *at != separator) return false;
      ++at;
    }
    auto [next, error] = std::from_chars(at, end, *value);
    if (error != std::errc() || next == at || *value < least || *value > kLargestPixels) return false;
    at = next;
  }
  return at == end;
}

}  // namespace

std::optional<CommandLine> ParseCommandLine(int argc, const char* const* argv, std::string& message, int& exitCode) {
  CommandLine cl;
  double seconds = -1;
  CLI::App app{"Bankshot: a physics puzzle shooter", "bankshot"};
  app.add_flag("--headless", cl.headless, "Run without a window or sound, at a fixed frame time");
  auto* frames = app.add_option("--frames", cl.frames, "Headless: number of frames to run, up to 5184000 (a day)")
                     ->check(CLI::Range(0, kMostFrames));
  app.add_option("--seconds", seconds, "Headless: seconds of game time to run, at 60 frames per second, up to 86400")
      ->check(CLI::Range(0.0, kLongestSeconds))
      ->excludes(frames);
  auto* scene = app.add_option("--scene", cl.scene, "Start in this scene (for example \"Level 3\")");
  auto* map = app.add_option("--map", cl.map, "Play this Tiled map (.tmj) in the level base, without a scene file")
                  ->excludes(scene);
  app.add_flag("--watch", cl.watch, "Reload the level when its map or a template it uses is saved");
  app.add_flag("--verbose", cl.verbose, "Show every log line on the console, not only warnings and errors");
  app.add_option("--data-dir", cl.dataDir, "Keep saves in this folder");
  app.add_option("--content", cl.contentDir, "Play the content in this folder");
  std::string seed;
  app.add_option("--seed", seed, "Seed of the random source, 0 to 18446744073709551615 (default 1)");
  app.add_option("--input", cl.input, "Headless: play the actions of this JSON file");
  app.add_option("--report", cl.report, "Headless: write a JSON report of the run to this file (- for stdout)");
  app.add_option("--sign-in", cl.signIn, "How the local game-services sign-in ends: success, failure or cancel")
      ->check(CLI::IsMember({"success", "failure", "cancel"}));
  app.add_option("--ads", cl.ads, "How every ad load ends: fill, nofill or error")
      ->check(CLI::IsMember({"fill", "nofill", "error"}));
  auto* shot = app.add_option("--screenshot", cl.screenshot, "Write a PNG of the frame at --screenshot-at");
  app.add_option("--screenshot-at", cl.screenshotAt, "Game time of the screenshot, in seconds (default 0), up to 86400")
      ->check(CLI::Range(0.0, kLongestSeconds))
      ->needs(shot);
  std::string windowSize, safeArea;
  app.add_option("--window", windowSize,
                 "Size of the window (or the headless picture) as WIDTHxHEIGHT (default 540x960)");
  app.add_option("--safe-area", safeArea,
                 "Pixels at the edges kept clear of the game (a notch, rounded corners) as TOP,RIGHT,BOTTOM,LEFT");
  CLI::App* validate = app.add_subcommand("validate", "Check every scene, template, map and asset of the content");
  validate->add_option("--content", cl.contentDir, "Check the content in this folder");
  // The solver has a command line of its own, read before this one.
  app.footer("bankshot solve --help: the level solver's options");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    exitCode = e.get_exit_code() == 0 ? 0 : 2;
    message = e.get_exit_code() == 0 ? app.help() : std::string(e.what()) + "\nRun with --help for more information.";
    return std::nullopt;
  }
  cl.validate = validate->parsed();
  if (cl.watch && scene->count() == 0 && map->count() == 0) {
    message = "--watch needs --map or --scene";
    exitCode = 2;
    return std::nullopt;
  }
  // The library lets NaN through its range check and wraps negative or huge seeds.
  for (auto [option, value] : {std::pair{"--seconds", seconds}, {"--screenshot-at", cl.screenshotAt}})
    if (app.count(option) && !std::isfinite(value)) {
      message = std::string(option) + ": not a number of seconds";
      exitCode = 2;
      return std::nullopt;
    }
  if (app.count("--seed")) {
    unsigned long long value = 0;
    auto [end, error] = std::from_chars(seed.data(), seed.data() + seed.size(), value);
    if (seed.empty() || error != std::errc() || end != seed.data() + seed.size()) {
      message = "--seed: " + seed + " is not a whole number from 0 to 18446744073709551615";
      exitCode = 2;
      return std::nullopt;
    }
    cl.seed = value;
  }
  if (app.count("--window") && !ParseNumbers(windowSize, 'x', {&cl.viewWidth, &cl.viewHeight}, 1)) {
    message = "--window: " + windowSize + " is not WIDTHxHEIGHT in whole numbers from 1 to 16384";
    exitCode = 2;
    return std::nullopt;
  }
  if (app.count("--safe-area") &&
      !ParseNumbers(safeArea, ',', {&cl.safeTop, &cl.safeRight, &cl.safeBottom, &cl.safeLeft}, 0)) {
    message = "--safe-area: " + safeArea + " is not TOP,RIGHT,BOTTOM,LEFT in whole numbers from 0 to 16384";
    exitCode = 2;
    return std::nullopt;
  }
  if (!cl.headless) {
#ifdef __EMSCRIPTEN__
    // In the browser the window game keeps its report for the page to read.
    for (const char* option : {"--frames", "--seconds", "--input"}) {
#else
    for (const char* option : {"--frames", "--seconds", "--input", "--report"}) {
#endif
      if (app.count(option) == 0) continue;
      message = std::string(option) + " needs --headless";
      exitCode = 2;
      return std::nullopt;
    }
  }
  if (seconds >= 0) cl.frames = static_cast<int>(std::lround(seconds / cl.frameTime));
  return cl;
}

}  // namespace bs
