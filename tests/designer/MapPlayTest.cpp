// bankshot --map: a map played on its own in the level base, through the real program.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "designer/DesignerContent.h"
#include "replay/ReplayHarness.h"

namespace {

namespace fs = std::filesystem;

// A missing fixture gives an empty string here, not an error, so a wrong name shows up only in the
// run that uses it.
std::string Input(const std::string& name) {
  return test::DesignerContent::Read(fs::path(BANKSHOT_TEST_FIXTURES) / "replays" / (name + ".json"));
}

fs::path LevelMap(int number) {
  return fs::path(BANKSHOT_CONTENT_DIR) / "levels" / ("level_" + std::to_string(number) + ".tmj");
}

struct LevelCase {
  int number;
  const char* input;  // its designed solution, in tests/fixtures/replays
};
// A plain level, and levels whose props are Tiled template instances.
const std::vector<LevelCase> kLevels = {{1, "level1-win"}, {4, "level4-rope"}, {7, "level7-tnt"}};

// The 7 seconds match the length given to the scene replay below; the reports are compared as
// text, so both runs must last equally long.
test::ProgramRun PlayMap(const test::ReplayHarness& h, const fs::path& map, const std::string& input) {
  return h.Run({"--map", map.string(), "--input", h.Write("input.json", input).string(), "--seconds", "7"});
}

// Plays each level twice with the same input, once as a scene and once from its map file, and
// compares the full reports. The scene has to win first; otherwise two runs that failed alike
// would count as agreement.
TEST(MapPlayTest, AMapPlaysAsTheSceneThatUsesIt) {
  test::ReplayHarness h;
  for (const LevelCase& c : kLevels) {
    SCOPED_TRACE(c.number);
    auto scene = h.Replay("Level " + std::to_string(c.number), Input(c.input), 7);
    ASSERT_EQ(scene.exitCode, 0) << scene.errors;
    ASSERT_EQ(scene.report["result"], "won");
    auto map = PlayMap(h, LevelMap(c.number), Input(c.input));
    ASSERT_EQ(map.exitCode, 0) << map.errors;
    EXPECT_EQ(map.reportText, scene.reportText);
  }
}

// What Tiled saves is what the game reads: each map exported by Tiled's
// command line with its templates detached (the props become plain tile
// objects of the map's tileset) plays its solution exactly as the map does.
TEST(MapPlayTest, TiledsExportOfAMapWithItsTemplatesDetachedPlaysTheSame) {
  if (std::system("command -v tiled > /dev/null 2>&1") != 0) GTEST_SKIP() << "tiled is not installed";
  test::ReplayHarness h;
  // Tiled gets this folder as its home and runtime directory, so the user's own settings neither
  // affect the export nor are changed by it. The runtime directory must belong to its owner alone,
  // hence the permissions.
  const fs::path home = h.folder() / "home";
  fs::create_directories(home);
  fs::permissions(home, fs::perms::owner_all);
  for (const LevelCase& c : kLevels) {
    SCOPED_TRACE(c.number);
    // The export keeps the name level_N.tmj because the program takes the level number from it;
    // under another name the map would play with default settings and the reports would differ.
    const fs::path exported = h.folder() / LevelMap(c.number).filename();
    // The offscreen platform lets Tiled, a Qt program, run on a machine without a display.
    const std::string command = "HOME='" + home.string() + "' XDG_RUNTIME_DIR='" + home.string() +
                                "' QT_QPA_PLATFORM=offscreen tiled --export-map --detach-templates json '" +
                                LevelMap(c.number).string() + "' '" + exported.string() + "' > '" +
                                (home / "tiled.log").string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << test::DesignerContent::Read(home / "tiled.log");
    // Proves that the templates really were detached; if the option had no effect, the comparison
    // below would say nothing about plain tile objects.
    ASSERT_EQ(test::DesignerContent::Read(exported).find("\"template\""), std::string::npos);
    auto original = PlayMap(h, LevelMap(c.number), Input(c.input));
    auto fromTiled = PlayMap(h, exported, Input(c.input));
    ASSERT_EQ(fromTiled.exitCode, 0) << fromTiled.errors;
    EXPECT_EQ(fromTiled.report["result"], "won");
    EXPECT_EQ(fromTiled.reportText, original.reportText);
  }
}

// A map played on its own is its level: the settings it sets, or the
// defaults, whatever its name and whatever the content's map of its number sets.
TEST(MapPlayTest, AMapPlaysTheSettingsItSetsWhateverItsName) {
  struct Case {
    const char* file;
    const char* scene;
    std::optional<int> bullets;  // the map's bullets property; none: the default
    int bulletsLeft;
  };
  const std::vector<Case> cases = {
      {"draft.tmj", "draft.tmj", 5, 5},
      {"level_99.tmj", "Level 99", 7, 7},
      {"level_2.tmj", "Level 2", 6, 6},  // not the content's Level 2's
      {"level_3.tmj", "Level 3", std::nullopt, 10},
  };
  test::ReplayHarness h;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    auto level = nlohmann::json::parse(test::DesignerContent::Read(LevelMap(1)));
    auto& properties = level["properties"];
    for (auto p = properties.begin(); p != properties.end();)
      p = (*p)["name"] == "bullets" ? properties.erase(p) : p + 1;
    if (c.bullets) properties.push_back({{"name", "bullets"}, {"type", "int"}, {"value", *c.bullets}});
    const fs::path map = h.Write(c.file, level.dump(1));
    auto run = h.Run({"--map", map.string(), "--seconds", "1"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.report["scene"], c.scene);
    EXPECT_EQ(run.report["bulletsLeft"], c.bulletsLeft);
    EXPECT_EQ(run.report["enemiesLeft"], 2);
    for (const auto& line : run.report["log"]) EXPECT_EQ(line["level"], "log") << line["text"];
  }
}

// Each case must end with status 2 and name its reason on the error output; the expected text is a
// fragment, since some messages include paths that vary.
TEST(MapPlayTest, AMapThatCannotBePlayedStopsTheRunWithStatus2) {
  struct Case {
    std::vector<std::string> args;
    const char* error;
  };
  test::ReplayHarness h;
  // The file really exists, so the run is refused for its format and not because it is missing.
  const std::string tmx = h.Write("level_1.tmx", "<map/>").string();
  const std::vector<Case> cases = {
      {{"--map", "no-such.tmj"}, "--map: no map file 'no-such.tmj'"},
      {{"--map", h.folder().string()}, "--map: no map file"},
      {{"--map", tmx}, "is a TMX map; save it as JSON (.tmj) in Tiled"},
      {{"--map", LevelMap(1).string(), "--scene", "Level 1"}, "excludes"},
      {{"--watch"}, "--watch needs --map or --scene"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    auto args = c.args;
    // Bounds the run: a case that is wrongly accepted ends after a second of play instead of going
    // on.
    args.insert(args.end(), {"--seconds", "1"});
    auto run = h.Run(args);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.errors.find(c.error), std::string::npos) << run.errors;
  }
}

}  // namespace
