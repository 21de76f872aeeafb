// bankshot --watch: the level reloads when its map or a template it uses is
// saved, and a level that no longer loads leaves the last good one playing.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "designer/DesignerContent.h"
#include "replay/ReplayHarness.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;
using test::DesignerContent;

// Makes one shell word of any text. A quote inside closes the quoted part, adds an escaped quote
// and opens it again: it's becomes 'it'\''s'.
std::string Quote(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Runs the program headless with --watch and a report, and calls `saves`
// once the game says what it watches, while the run goes on.
test::ProgramRun RunWatching(const test::ReplayHarness& h, const std::vector<std::string>& args,
                             const std::function<void()>& saves) {
  const fs::path report = h.folder() / "report.json";
  // The cases of a test share this folder; a report left by an earlier run would otherwise pass
  // for this one's if the program died before writing its own.
  fs::remove(report);
  // The data folder keeps the player's real saves out of the run, and timeout ends a program that
  // hangs, which then shows as a non-zero exit code.
  std::string command = "cd " + Quote(h.folder().string()) +
                        " && env XDG_DATA_HOME=" + Quote((h.folder() / "xdg").string()) + " timeout 60 " +
                        Quote(BANKSHOT_PROGRAM) + " --headless --watch";
  for (const std::string& a : args) command += " " + Quote(a);
  // The order of the redirections matters: errors go to the pipe first, then normal output is
  // dropped. The other way round both would be dropped and the "watching" line would never arrive.
  command += " --report " + Quote(report.string()) + " 2>&1 >/dev/null";
  test::ProgramRun run;
  FILE* out = ::popen(command.c_str(), "r");
  if (!out) return run;
  char line[4096];
  bool saved = false;
  while (std::fgets(line, sizeof line, out)) {
    run.errors += line;
    // Waiting for this line ensures that the program is watching before a file changes. The flag
    // keeps a second such line from saving again.
    if (!saved && std::string(line).find("] watching ") != std::string::npos) {
      saved = true;
      saves();
    }
  }
  int status = ::pclose(out);
  // A shell ended by a signal has no exit status, so it is reported as -1, which no test accepts.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (fs::exists(report)) {
    run.reportText = DesignerContent::Read(report);
    run.report = ordered_json::parse(run.reportText, nullptr, false);
  }
  return run;
}

// The map with the named object moved right by `dx` pixels.
std::string Moved(const fs::path& map, const std::string& name, double dx) {
  // The ordered type keeps the keys in the file's order, so the saved map differs in little but
  // the moved object.
  ordered_json json = ordered_json::parse(DesignerContent::Read(map));
  // A std::function because the walk calls itself. It moves every object of that name which has an
  // x, so the name has to be unique in the map.
  std::function<void(ordered_json&)> walk = [&](ordered_json& node) {
    if (node.is_object() && node.value("name", "") == name && node.contains("x"))
      node["x"] = node["x"].get<double>() + dx;
    if (node.is_structured())
      for (auto& child : node) walk(child);
  };
  walk(json);
  return json.dump(1);
}

std::vector<std::string> LinesOf(const ordered_json& report, const std::string& level) {
  std::vector<std::string> lines;
  for (const auto& line : report["log"])
    if (line["level"] == level) lines.push_back(line["text"]);
  return lines;
}

// The fragment must lie within a single line; text spread over two lines does not match.
bool AnyContains(const std::vector<std::string>& lines, const std::string& fragment) {
  for (const std::string& line : lines)
    if (line.find(fragment) != std::string::npos) return true;
  return false;
}

// Whether the screenshot shows the problems' panel: a dark red band across
// the top of the view, below the ceiling's edge.
bool ShowsProblems(const fs::path& png) {
  SDL_Surface* loaded = IMG_Load(png.string().c_str());
  if (!loaded) return false;
  // In this format the bytes of a pixel are red, green, blue, alpha on any machine, which the
  // indexing below relies on.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  bool red = true;
  // The points are given in a 1080 by 1920 layout and scaled to the picture: at 540 by 960, x
  // becomes 50, 270 and 490, and y becomes 14. All three must be red, so one red object under a
  // point is not taken for the panel.
  for (float layoutX : {100.0f, 540.0f, 980.0f}) {
    const int x = static_cast<int>(layoutX * static_cast<float>(rgba->w) / 1080);
    const int y = static_cast<int>(28.0f * static_cast<float>(rgba->h) / 1920);
    const auto* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
    // Dark red means some red and more than twice the green and the blue: (90, 20, 20) passes,
    // (200, 120, 40) does not.
    red = red && p[0] > 60 && p[0] > 2 * p[1] && p[0] > 2 * p[2];
  }
  SDL_FreeSurface(rgba);
  return red;
}

// The members are built in the order declared: the content folder lies in the harness's folder,
// and the paths need both. Each test gets a new fixture and so a new copy of the maps.
struct WatchTest : ::testing::Test {
  test::ReplayHarness harness;
  DesignerContent content{harness.folder()};
  fs::path level1 = content / "levels/level_1.tmj";
  fs::path shot = harness.folder() / "shot.png";
  // Three seconds of play on the map, with a picture of the end.
  std::vector<std::string> PlayMap(const fs::path& map) const {
    // The picture is taken just before the end, which leaves the reload most of the three seconds
    // to happen.
    return {"--content", content.path().string(), "--map",       map.string(),      "--seconds",
            "3",         "--screenshot",          shot.string(), "--screenshot-at", "2.9"};
  }
};

TEST_F(WatchTest, ASavedMapReloadsTheLevelWithWhatMoved) {
  struct Case {
    const char* what;
    std::vector<std::string> level;  // how the run names its level
  };
  const std::vector<Case> cases = {
      {"a map", {"--map", level1.string()}},
      {"a scene", {"--scene", "Level 1"}},
  };
  const std::string original = DesignerContent::Read(level1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The previous case left its moved map behind; without this, Enemy 1 would be moved a second
    // time, to 4.6 instead of 4.0.
    DesignerContent::Save(level1, original);
    std::vector<std::string> args = {"--content",    content.path().string(), "--seconds",       "3",
                                     "--screenshot", shot.string(),           "--screenshot-at", "2.9"};
    args.insert(args.end(), c.level.begin(), c.level.end());
    auto run = RunWatching(harness, args, [&] { DesignerContent::Save(level1, Moved(level1, "Enemy 1", 60)); });
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.report["activeScene"], "Level 1");
    ASSERT_EQ(run.report["enemies"].size(), 2u) << run.reportText;
    // The enemy starts at 3.4 and the save moves it 60 pixels; at 100 pixels to a unit that is
    // 0.6, giving 4.0. The second enemy must stay where it was.
    EXPECT_NEAR(run.report["enemies"][0]["x"].get<double>(), 4.0, 1e-4) << "Enemy 1 stands where the save put it";
    EXPECT_NEAR(run.report["enemies"][1]["x"].get<double>(), -3.4, 1e-4);
    EXPECT_TRUE(AnyContains(LinesOf(run.report, "log"), "reloaded 'Level 1'")) << run.reportText;
    EXPECT_TRUE(LinesOf(run.report, "error").empty()) << run.reportText;
    EXPECT_FALSE(ShowsProblems(shot));
  }
}

// Each case breaks one file during play: the map's syntax, a type in the map, or a template the
// map uses. The run must still exit normally, name the fault, and keep the old level without
// reporting a reload.
TEST_F(WatchTest, ASaveThatDoesNotLoadKeepsTheLastGoodLevelAndSaysWhy) {
  const fs::path level4 = content / "levels/level_4.tmj";
  const fs::path hungBarrel = content / "tiled/Hung Barrel.tj";
  struct Case {
    const char* what;
    fs::path map, saved;
    std::string text;
    const char* error;  // an error line of the report holds this
  };
  const std::string map = DesignerContent::Read(level1);
  std::string badType = map;
  // 15 is the length of the text searched for, as 21 is for the template below. If the text is no
  // longer in the file, find returns npos and replace throws, so the test cannot run on with an
  // unbroken map.
  badType.replace(badType.find("\"type\": \"Enemy\""), 15, "\"type\": \"Enemmy\"");
  std::string misnamed = DesignerContent::Read(hungBarrel);
  misnamed.replace(misnamed.find("\"type\": \"Hung Barrel\""), 21, "\"type\": \"Hung Barel\"");
  const std::vector<Case> cases = {
      {"a map cut short", level1, level1, map.substr(0, map.size() / 2), "levels/level_1.tmj: not valid JSON"},
      {"a map naming no template", level1, level1, badType,
       "levels/level_1.tmj: layer 'AllEnemy' > object 7 'Enemy 1': no template named 'Enemmy' for the object's type"},
      {"a template the map uses", level4, hungBarrel, misnamed,
       "levels/level_4.tmj: layer 'Props' > object 11 'Barrel': no template named 'Hung Barel' for the object's type"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string before = DesignerContent::Read(c.saved);
    auto run = RunWatching(harness, PlayMap(c.map), [&] { DesignerContent::Save(c.saved, c.text); });
    // Puts the good file back for the next case: the first two both start from level_1.tmj.
    DesignerContent::Save(c.saved, before);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // In the template case the error names the map and the object that uses the template, not the
    // template file that was saved.
    const auto errors = LinesOf(run.report, "error");
    EXPECT_TRUE(AnyContains(errors, c.error)) << run.reportText;
    EXPECT_TRUE(AnyContains(errors, "the last good level plays on")) << run.reportText;
    EXPECT_FALSE(AnyContains(LinesOf(run.report, "log"), "reloaded")) << run.reportText;
    ASSERT_FALSE(run.report["enemies"].empty()) << run.reportText;
    // The expected position is level 1's; for level 4 it is enough that enemies are still there.
    if (c.map == level1) {
      EXPECT_NEAR(run.report["enemies"][0]["x"].get<double>(), 3.4, 1e-4) << "the old level plays on";
    }
    EXPECT_TRUE(ShowsProblems(shot)) << "the problems are on screen";
  }
}

TEST_F(WatchTest, ARestartWhileTheMapDoesNotLoadRestartsTheLastGoodLevel) {
  const std::string map = DesignerContent::Read(level1);
  auto args = PlayMap(level1);
  // The broken save comes as soon as the program is watching, so the restart at 2.0 seconds should
  // find the map already unreadable.
  const fs::path input = harness.Write("restart.json", R"({"actions": [
    {"at": 0.3, "tap": "Start Button"}, {"at": 2.0, "tap": "Restart Button"}]})");
  args.insert(args.end(), {"--input", input.string()});
  auto run = RunWatching(harness, args, [&] { DesignerContent::Save(level1, map.substr(0, map.size() / 2)); });
  DesignerContent::Save(level1, map);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_TRUE(
      AnyContains(LinesOf(run.report, "warning"), "'Level 1' restarts as it last loaded: its files do not load"))
      << run.reportText;
  // Exactly one failure is expected, from the reload. A restart that read the broken file again
  // would add a second, and none would mean that the save went unnoticed.
  int failedLoads = 0;
  for (const std::string& line : LinesOf(run.report, "error"))
    failedLoads += line.find("cannot be loaded") != line.npos;
  EXPECT_EQ(failedLoads, 1) << "only the reload failed; the restart loaded " << run.reportText;
  EXPECT_EQ(run.report["activeScene"], "Level 1");
  ASSERT_EQ(run.report["enemies"].size(), 2u) << run.reportText;
  EXPECT_NEAR(run.report["enemies"][0]["x"].get<double>(), 3.4, 1e-4);
  EXPECT_TRUE(ShowsProblems(shot)) << "the problems stay up until a good save";
}

TEST_F(WatchTest, ASaveThatMendsTheMapLoadsItAgain) {
  // Made before the run, while the file is still whole: once "{" has been saved there is no map
  // left to move the enemy in.
  const std::string mended = Moved(level1, "Enemy 1", 60);
  auto run = RunWatching(harness, PlayMap(level1), [&] {
    DesignerContent::Save(level1, "{");
    // Gives the program time to notice the broken file. With the saves back to back it might see
    // only the second, and the error expected below would be missing.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    DesignerContent::Save(level1, mended);
  });
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_TRUE(AnyContains(LinesOf(run.report, "error"), "levels/level_1.tmj: not valid JSON")) << run.reportText;
  EXPECT_TRUE(AnyContains(LinesOf(run.report, "log"), "reloaded 'Level 1'")) << run.reportText;
  EXPECT_NEAR(run.report["enemies"][0]["x"].get<double>(), 4.0, 1e-4);
  EXPECT_FALSE(ShowsProblems(shot)) << "the good save took the problems away";
}

}  // namespace
