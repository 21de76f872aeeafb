// The solver run through the program, as a designer runs it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "replay/ReplayHarness.h"

namespace {

using test::ReadText;

struct SolverProgramTest : ::testing::Test {
  test::ReplayHarness harness;

  // The budget only cuts the search short: the best win found by then is kept.
  // These searches end in seconds; the budget is wide so that a loaded machine
  // or the sanitizers' slower play never cut them short.
  test::ProgramRun Solve(const std::string& scene, const std::filesystem::path& out, const char* directions) const {
    return harness.RunAsGiven({"solve", "--scene", scene, "--out", out.string(), "--budget", "120", "--jobs", "4",
                               "--directions", directions, "--first"});
  }
};

// A correctness test, not a timing one: the first levels fall to a few
// hundred tries, four degrees apart.
TEST_F(SolverProgramTest, FindsAThreeStarWinOnTheFirstLevelsThatReplaysAsWritten) {
  for (const char* scene : {"Level 1", "Level 2", "Level 3"}) {
    const auto out = harness.folder() / (std::string(scene) + ".json");
    auto run = Solve(scene, out, "90");
    ASSERT_EQ(run.exitCode, 0) << scene << ": " << run.errors;
    const std::string solution = ReadText(out);
    ASSERT_NE(solution.find("\"shoot\""), std::string::npos) << solution;
    auto replay = harness.Replay(scene, solution, 10);
    ASSERT_EQ(replay.exitCode, 0) << replay.errors;
    EXPECT_EQ(replay.report["result"], "won") << scene;
    EXPECT_EQ(replay.report["stars"], 3) << scene;
  }
}

// The solutions that ship with the content for the hints: each must win its
// level with three stars, as the player who follows the hint would.
TEST_F(SolverProgramTest, EveryStoredSolutionWinsItsLevelWithThreeStars) {
  int replayed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(BANKSHOT_CONTENT_DIR) + "/solutions")) {
    const std::string name = entry.path().stem().string();  // level<N>
    ASSERT_EQ(name.rfind("level", 0), 0u) << name;
    const std::string scene = "Level " + name.substr(5);
    // As long as a shot may still play out after the last one the solver fired
    // (`solve --all` rewrites these files with its own timing).
    auto replay = harness.Replay(scene, ReadText(entry.path()), 20);
    ASSERT_EQ(replay.exitCode, 0) << name << ": " << replay.errors;
    EXPECT_EQ(replay.report["result"], "won") << name;
    EXPECT_EQ(replay.report["stars"], 3) << name;
    ++replayed;
  }
  EXPECT_GE(replayed, 5);
}

TEST_F(SolverProgramTest, TheSameSearchFindsTheSameSolution) {
  const auto first = harness.folder() / "first.json", second = harness.folder() / "second.json";
  ASSERT_EQ(Solve("Level 1", first, "60").exitCode, 0);
  ASSERT_EQ(Solve("Level 1", second, "60").exitCode, 0);
  EXPECT_EQ(ReadText(first), ReadText(second));
}

// Every level of the build list (cut to two in a copy of the content), one
// solution file each and the chart; a level left unproven fails the run.
TEST_F(SolverProgramTest, AllSolvesEveryLevelOfTheBuildListAndFailsWhenOneIsNotProven) {
  const auto content = harness.folder() / "content";
  std::filesystem::copy(BANKSHOT_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
  // The build list is the maps: two maps leave two levels.
  for (const auto& map : std::filesystem::directory_iterator(content / "levels"))
    if (map.path().filename() != "level_1.tmj" && map.path().filename() != "level_2.tmj")
      std::filesystem::remove_all(map.path());

  const auto out = harness.folder() / "solutions", chart = harness.folder() / "chart.png";
  auto run = harness.RunAsGiven({"solve", "--all", "--content", content.string(), "--out", out.string(), "--chart",
                                 chart.string(), "--first", "--directions", "90", "--jobs", "4", "--budget", "120"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  for (const char* name : {"level1.json", "level2.json"}) EXPECT_TRUE(std::filesystem::exists(out / name)) << name;
  EXPECT_FALSE(std::filesystem::exists(out / "level3.json"));
  EXPECT_GT(std::filesystem::file_size(chart), 1000u);

  // Straight up, down, left and right win nothing: nothing written, nothing proven.
  const auto none = harness.folder() / "none.json";
  run = harness.RunAsGiven({"solve", "--scene", "Level 1", "--out", none.string(), "--directions", "4"});
  EXPECT_EQ(run.exitCode, 1) << run.errors;
  EXPECT_FALSE(std::filesystem::exists(none));
}

// What a designer's editor asks for: the open map, played in the level base;
// exit status 0 means its solution replayed through --map to three stars.
TEST_F(SolverProgramTest, AMapIsSolvedAndProvenAsItPlaysOnItsOwn) {
  const auto out = harness.folder() / "map.json";
  auto run = harness.RunAsGiven({"solve", "--map", std::string(BANKSHOT_CONTENT_DIR) + "/levels/level_1.tmj", "--out",
                                 out.string(), "--budget", "120", "--jobs", "4", "--directions", "90", "--first"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_NE(ReadText(out).find("\"shoot\""), std::string::npos);
}

// The only first shot worth taking presses a button whose door starts to
// slide only as the shot ends; straight up and back onto the player ends the
// same way with nothing pressed. The two must stay apart, or the search plays
// on from the one that pressed nothing and never opens the door. (The exact
// search is what is held here: the fixture's lines are not made for a finger.)
TEST_F(SolverProgramTest, APressedButtonWhoseDoorHasNotMovedYetIsAnotherPosition) {
  const auto out = harness.folder() / "button-door.json";
  auto run = harness.RunAsGiven({"solve", "--map", std::string(BANKSHOT_TEST_FIXTURES) + "/maps/solver-button-door.tmj",
                                 "--out", out.string(), "--budget", "120", "--jobs", "4", "--directions", "36",
                                 "--first", "--finger", "0"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_NE(ReadText(out).find("\"shoot\""), std::string::npos);
}

// A finger cannot aim as finely as the exact search: a proof holds only when
// every direction within 0.6 degrees of each shot, and every firing a little
// later, wins as well. The same target behind a slot 0.2 degrees wide fails
// it, naming the shot and its window; behind a slot widened to about six
// degrees it passes, and the stored shot is the middle of the window.
TEST_F(SolverProgramTest, AShotCountsOnlyIfEveryShotAFingerMayMakeOfItWins) {
  struct Case {
    const char* map;
    int exitCode;
    const char* inOutput;
  };
  for (const Case& c : {Case{"solver-slot-narrow", 1, "too narrow for a finger: shot 1 misses"},
                        Case{"solver-slot-wide", 0, "every shot a finger may make of it"}}) {
    SCOPED_TRACE(c.map);
    const auto out = harness.folder() / (std::string(c.map) + ".json");
    auto run = harness.RunAsGiven({"solve", "--map", std::string(BANKSHOT_TEST_FIXTURES) + "/maps/" + c.map + ".tmj",
                                   "--out", out.string(), "--budget", "120", "--jobs", "4", "--first"});
    EXPECT_EQ(run.exitCode, c.exitCode) << run.output << run.errors;
    EXPECT_NE(run.output.find(c.inOutput), std::string::npos) << run.output;
    // The slot stands straight above the muzzle, so the middle of its window is straight up.
    const auto solution = nlohmann::json::parse(ReadText(out));
    const auto& shot = solution["actions"][1]["shoot"];
    EXPECT_NEAR(shot["x"].get<double>(), 0.0, 0.011) << solution.dump();
  }
  // The exact search alone, as before the finger: the narrow slot is proven too.
  const auto exact = harness.folder() / "exact.json";
  auto run =
      harness.RunAsGiven({"solve", "--map", std::string(BANKSHOT_TEST_FIXTURES) + "/maps/solver-slot-narrow.tmj",
                          "--out", exact.string(), "--budget", "120", "--jobs", "4", "--first", "--finger", "0"});
  EXPECT_EQ(run.exitCode, 0) << run.output << run.errors;
}

// The share a line of the output gives, as a fraction; -1 when it is missing.
double ShareIn(const std::string& output, const std::string& line) {
  const std::size_t at = output.find(line + ": ");
  if (at == std::string::npos) return -1;
  return std::stod(output.substr(at + line.size() + 2)) / 100;
}

// A copy of the content where the fixture map plays as a level of two bullets.
std::filesystem::path TwoBulletLevel(const test::ReplayHarness& harness, const std::string& map) {
  const auto content = harness.folder() / "content";
  if (!std::filesystem::exists(content))
    std::filesystem::copy(BANKSHOT_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
  auto level = nlohmann::json::parse(ReadText(std::string(BANKSHOT_TEST_FIXTURES) + "/maps/" + map + ".tmj"));
  level["properties"].push_back({{"name", "bullets"}, {"type", "int"}, {"value", 2}});
  std::ofstream(content / "levels" / "level_98.tmj") << level.dump(1);
  return content;
}

// The shares count what they say. Behind a slot about six degrees wide, with
// two bullets: only the first shots through the slot kill and win at once; a
// first shot that misses leaves one miss in two, two stars at best, so only
// those through the slot and those that end on the player himself (no miss)
// lead to three stars, not every one that leads to a win. And where a barrel
// shields the enemy, every win spends a miss pushing it: two stars at best,
// which is no proof, and no first shot leads to three stars.
TEST_F(SolverProgramTest, TheSharesAndTheProofCountOnlyWhatTheyName) {
  const auto solve = [this](const std::string& map, const char* finger) {
    const auto content = TwoBulletLevel(harness, map);
    return harness.RunAsGiven(
        {"solve", "--content", content.string(), "--map", (content / "levels" / "level_98.tmj").string(), "--out",
         (harness.folder() / "out.json").string(), "--budget", "30", "--jobs", "4", "--finger", finger});
  };
  auto slot = solve("solver-slot-wide", "0.6");
  ASSERT_EQ(slot.exitCode, 0) << slot.output << slot.errors;
  const double kill = ShareIn(slot.output, "first-shot directions that kill at least one enemy");
  EXPECT_NEAR(kill, 5.8 / 360, 0.01) << slot.output;  // the window the finger's proof measures
  const double threeStars = ShareIn(slot.output, "first-shot directions that lead to a three-star win");
  EXPECT_GE(threeStars, kill) << slot.output;
  EXPECT_LT(threeStars, 0.5) << slot.output;
  EXPECT_NEAR(ShareIn(slot.output, "first-shot directions that begin a win in par shots"), kill, 1e-9) << slot.output;

  for (const char* finger : {"0.6", "0"}) {
    SCOPED_TRACE(std::string("--finger ") + finger);
    auto shield = solve("solver-barrel-shield", finger);
    EXPECT_EQ(shield.exitCode, 1) << shield.output << shield.errors;
    EXPECT_NE(shield.output.find("three stars: no (best found: 2)"), std::string::npos) << shield.output;
    EXPECT_EQ(ShareIn(shield.output, "first-shot directions that lead to a three-star win"), 0) << shield.output;
  }
}

// A shutter swings across the only line to the enemy: it covers the line
// when the player may first shoot (0.425 s into the replay) and clears it
// about a second later. With two bullets a shot spent passing the time costs
// the third star, so only a shot that waits for the shutter wins, for a
// finger and for the exact search alike; the stored shot is pressed late,
// which the replay and the hint follow.
TEST_F(SolverProgramTest, OnATimingMapAShotMayWaitForAMoverToClearItsLine) {
  const auto content = TwoBulletLevel(harness, "solver-mover-clears");
  for (const char* finger : {"0.6", "0"}) {
    SCOPED_TRACE(std::string("--finger ") + finger);
    const auto out = harness.folder() / "mover.json";
    auto run = harness.RunAsGiven({"solve", "--content", content.string(), "--map",
                                   (content / "levels" / "level_98.tmj").string(), "--out", out.string(), "--budget",
                                   "30", "--jobs", "4", "--first", "--finger", finger});
    EXPECT_EQ(run.exitCode, 0) << run.output << run.errors;
    ASSERT_TRUE(std::filesystem::exists(out)) << run.output;
    const auto solution = nlohmann::json::parse(ReadText(out));
    ASSERT_EQ(solution["actions"].size(), 2u) << solution.dump();
    EXPECT_GT(solution["actions"][1]["at"].get<double>(), 1.4) << solution.dump();
  }
}

TEST_F(SolverProgramTest, AnUnknownSceneOrOneThatIsNoLevelIsABadCommandLine) {
  struct Case {
    std::vector<std::string> args;
    const char* inErrors;
  };
  const std::vector<Case> cases = {
      {{"solve", "--scene", "Level 99"}, "unknown scene 'Level 99'"},
      {{"solve", "--scene", "Loading"}, "'Loading' is no level"},
      {{"solve", "--scene", "Level 1", "--jobs", "0"}, "--jobs"},
      {{"solve"}, "needs --scene NAME, --map FILE or --all"},
      {{"solve", "--map", "no-such-map.tmj"}, "no map file 'no-such-map.tmj'"},
      {{"solve", "--map", "level_1.tmj", "--scene", "Level 1"}, "excludes"},
  };
  for (const Case& c : cases) {
    auto run = harness.RunAsGiven(c.args);
    EXPECT_EQ(run.exitCode, 2) << c.args.back();
    EXPECT_NE(run.errors.find(c.inErrors), std::string::npos) << run.errors;
  }
}

}  // namespace
