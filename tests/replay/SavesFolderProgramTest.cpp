// The program and the folder of its saves: one game at a time, and no file
// it writes reached through a link someone else planted.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "ReplayHarness.h"
#include "platform/core/Paths.h"

namespace {

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Names(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// The test holds the folder's lock as a running game would.
TEST(SavesFolderProgramTest, ASecondGameOnTheSameSavesIsRefusedOrPlaysOnACopy) {
  test::ReplayHarness h;
  const std::filesystem::path saves = h.folder() / "saves";
  std::filesystem::create_directories(saves);
  const std::string prefs = R"({"CurrentLevelIndex": 2})";
  h.Write("saves/prefs.json", prefs);
  {
    bs::DataDirLock running(saves);
    ASSERT_EQ(running.status(), bs::DataDirLock::Status::Held) << running.error();

    auto window = h.RunAsGiven({"--data-dir", saves.string()});
    EXPECT_EQ(window.exitCode, 1);
    EXPECT_NE(window.errors.find("in use by another running game"), std::string::npos) << window.errors;

    // Headless, from the loading scene: it reads the saves, into the saved level.
    auto headless = h.Run({"--data-dir", saves.string(), "--seconds", "8"});
    ASSERT_EQ(headless.exitCode, 0) << headless.errors;
    EXPECT_EQ(headless.report["activeScene"], "Level 2");
    EXPECT_NE(headless.errors.find("plays on a copy of them and saves nothing"), std::string::npos) << headless.errors;
    EXPECT_FALSE(headless.report["analytics"].empty());

    EXPECT_EQ(Names(saves), (std::vector<std::string>{".lock", "prefs.json"}));
    EXPECT_EQ(ReadFile(saves / "prefs.json"), prefs);
  }
  // Once the other game has gone, the folder is this run's own.
  auto alone = h.Run({"--data-dir", saves.string(), "--scene", "Level 1", "--frames", "10"});
  ASSERT_EQ(alone.exitCode, 0) << alone.errors;
  EXPECT_TRUE(std::filesystem::exists(saves / "analytics.jsonl"));
}

// Without the lock two games would overwrite each other's coins.
TEST(SavesFolderProgramTest, SavesThatCannotBeLockedAreRefusedOrPlayedOnACopy) {
  test::ReplayHarness h;
  const std::filesystem::path saves = h.folder() / "saves";
  std::filesystem::create_directories(saves / ".lock");  // a folder where the lock's file goes
  const std::string prefs = R"({"CurrentLevelIndex": 2})";
  h.Write("saves/prefs.json", prefs);

  auto window = h.RunAsGiven({"--data-dir", saves.string()});
  EXPECT_EQ(window.exitCode, 1);
  EXPECT_NE(window.errors.find("cannot be locked"), std::string::npos) << window.errors;

  auto headless = h.Run({"--data-dir", saves.string(), "--seconds", "8"});
  ASSERT_EQ(headless.exitCode, 0) << headless.errors;
  EXPECT_EQ(headless.report["activeScene"], "Level 2");
  EXPECT_NE(headless.errors.find("plays on a copy of them and saves nothing"), std::string::npos) << headless.errors;
  EXPECT_EQ(Names(saves), (std::vector<std::string>{".lock", "prefs.json"}));
  EXPECT_EQ(ReadFile(saves / "prefs.json"), prefs);
}

TEST(SavesFolderProgramTest, NoFileTheGameWritesIsReachedThroughALink) {
  test::ReplayHarness h;
  const std::filesystem::path saves = h.folder() / "saves";
  std::filesystem::create_directories(saves);
  const std::filesystem::path victim = h.Write("victim.txt", "mine");
  for (const auto& link : {saves / "analytics.jsonl", h.folder() / "linked.json", h.folder() / "shot.png"})
    ASSERT_EQ(::symlink(victim.c_str(), link.c_str()), 0) << link;

  auto run = h.RunAsGiven({"--headless", "--scene", "Level 1", "--frames", "10", "--data-dir", saves.string(),
                           "--screenshot", "shot.png", "--report", "linked.json"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.errors.find("cannot write the report"), std::string::npos) << run.errors;
  EXPECT_NE(run.errors.find("cannot write the screenshot"), std::string::npos) << run.errors;
  EXPECT_NE(run.errors.find("analytics: cannot write"), std::string::npos) << run.errors;
  EXPECT_EQ(ReadFile(victim), "mine");
}

// A replay without --data-dir makes a folder of its own in the temporary
// directory and takes it away again.
TEST(SavesFolderProgramTest, AReplaysOwnFolderGoesWithIt) {
  test::ReplayHarness h;
  const std::filesystem::path tmp = h.folder() / "tmp";
  std::filesystem::create_directories(tmp);
  auto run = h.Run({"--scene", "Level 1", "--frames", "10"}, {{"TMPDIR", tmp.string()}});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_FALSE(run.report["analytics"].empty());
  EXPECT_TRUE(std::filesystem::is_empty(tmp));
}

TEST(SavesFolderProgramTest, TheWindowGameWithoutADisplaySaysSoAndStops) {
  test::ReplayHarness h;
  auto run = h.RunAsGiven({"--data-dir", (h.folder() / "saves").string()},
                          {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}});
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.exitCode, 124) << "still running after three minutes";
  EXPECT_NE(run.errors.find("display"), std::string::npos) << run.errors;
}

}  // namespace
