#include "platform/app/CommandLine.h"

#include <CLI/CLI.hpp>

namespace bs {

std::optional<CommandLine> ParseCommandLine(int argc, const char* const* argv, std::string& message, int& exitCode) {
  CommandLine cl;
  CLI::App app{"Bankshot: a physics puzzle shooter", "bankshot"};
  app.add_flag("--headless", cl.headless, "Run without a window or sound, at a fixed frame time");
  app.add_option("--frames", cl.frames, "Headless: number of frames to run")->check(CLI::NonNegativeNumber);
  app.add_option("--scene", cl.scene, "Start in this scene (for example \"Level 3\")");
  app.add_option("--data-dir", cl.dataDir, "Keep saves in this folder");
  app.add_option("--content", cl.contentDir, "Play the content in this folder");
  app.add_option("--seed", cl.seed, "Seed of the random source");
  auto* shot = app.add_option("--screenshot", cl.screenshot, "Write a PNG of the frame at --screenshot-at");
  app.add_option("--screenshot-at", cl.screenshotAt, "Game time of the screenshot, in seconds (default 0)")
      ->check(CLI::NonNegativeNumber)
      ->needs(shot);
  CLI::App* validate = app.add_subcommand("validate", "Check every scene, template, map and asset of the content");
  validate->add_option("--content", cl.contentDir, "Check the content in this folder");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    exitCode = e.get_exit_code() == 0 ? 0 : 2;
    message = e.get_exit_code() == 0 ? app.help() : std::string(e.what()) + "\nRun with --help for more information.";
    return std::nullopt;
  }
  cl.validate = validate->parsed();
  if (cl.frames >= 0 && !cl.headless) {
    message = "--frames needs --headless";
    exitCode = 2;
    return std::nullopt;
  }
  return cl;
}

}  // namespace bs
