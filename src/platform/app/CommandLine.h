#pragma once

#include <optional>
#include <string>
#include <vector>

namespace bs {

// What the player or a tool asked for on the command line.
struct CommandLine {
  bool headless = false;
  int frames = -1;         // headless: frames to run (--frames, or --seconds at the frame rate); -1: not set
  std::string scene;       // start here instead of the first scene of the build list
  std::string map;         // play this Tiled map in the level base instead of a scene
  bool watch = false;      // reload the level when its files are saved
  bool verbose = false;    // every log line on the console, not only warnings and errors
  std::string dataDir;     // saves go here instead of the default data folder
  std::string contentDir;  // content to play instead of the built-in one
  std::optional<unsigned long long> seed;
  float frameTime = 1.0f / 60.0f;
  bool validate = false;    // `bankshot validate`: check the content and exit
  std::string screenshot;   // write a PNG of the frame at `screenshotAt`
  double screenshotAt = 0;  // game seconds
  std::string input;        // headless: the replay's scripted actions (JSON)
  std::string report;       // headless: where the replay's report goes ("-" for stdout)
  std::string signIn;       // how the local sign-in ends: "success", "failure", "cancel"; empty: as set
  std::string ads;          // how every ad load ends: "fill", "nofill", "error"; empty: as set
  // The window's size (--window WxH): window units, or pixels of the offscreen target.
  int viewWidth = 540, viewHeight = 960;
  // Edges the view keeps clear of (--safe-area TOP,RIGHT,BOTTOM,LEFT), drawable pixels.
  int safeTop = 0, safeRight = 0, safeBottom = 0, safeLeft = 0;
  // Not on the command line (benchmarks): draw every headless frame offscreen.
  bool drawEveryFrame = false;

  // A replay plays a script or writes a report (or both).
  bool replay() const { return !input.empty() || !report.empty(); }
};

// Parses argv. On a bad command line (or --help) returns nullopt with the
// text to print in `message` and the exit status in `exitCode`.
std::optional<CommandLine> ParseCommandLine(int argc, const char* const* argv, std::string& message, int& exitCode);

}  // namespace bs
