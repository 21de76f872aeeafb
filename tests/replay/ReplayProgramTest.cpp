// The program itself, run headless as tools and designers run it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "ReplayHarness.h"

namespace {

using nlohmann::ordered_json;

// Level 1: start the round, then one shot up and to the right.
constexpr const char* kOneShot = R"({"actions": [
  {"at": 0.2, "tap": "Start Button"},
  {"at": 1.5, "shoot": {"x": 2.5, "y": -1.0}, "hold": 0.3}
]})";

// The bullets a level's map gives a round.
int LevelBudget(int level) {
  // Read from the level's own map, so the expected number follows when a designer changes the
  // budget.
  std::ifstream in(std::string(BANKSHOT_CONTENT_DIR) + "/levels/level_" + std::to_string(level) + ".tmj");
  const nlohmann::json map = nlohmann::json::parse(in);
  for (const auto& property : map["properties"])
    if (property["name"] == "bullets") return property["value"].get<int>();
  // Used when the map sets no bullets; it has to equal the game's default for the expectations to
  // hold.
  return 10;
}

TEST(ReplayProgramTest, BadInputFilesExitWithStatus2AndSayWhatIsWrong) {
  // text is a std::string because the long rows are put together at run time. error needs to be
  // only the beginning of the message, so a row can stop before a part that is cut short.
  struct Case {
    std::string text;
    const char* error;  // after "input.json: "
  };
  // The rows go from the whole file down to single keys, then to sizes and limits. In the first
  // one the text is 13 characters long, so the parser meets its end at column 14. Numbers fail at
  // two different stages: 1e400 and the 400 nines are beyond the largest double, about 1.8e308,
  // and are refused as JSON, while 1e6 is read as a number and only then exceeds the limit of
  // 86400 seconds.
  const std::vector<Case> cases = {
      {R"({"actions": [)", "not valid JSON: parse error at line 1, column 14"},
      {R"([])", "expected an object {\"actions\": [...]}"},
      {R"({})", "needs \"actions\", a list of actions"},
      {R"({"actions": [], "speed": 2})", "unknown key \"speed\" for a replay"},
      {R"({"actions": {}})", "\"actions\" must be a list"},
      {R"({"actions": [3]})", "actions[0]: expected an object, found 3"},
      {R"({"actions": [{"at": 1}]})", "actions[0]: needs one of \"tap\", \"shoot\", \"touch\" or \"app\""},
      {R"({"actions": [{"tap": "Start Button"}]})", "actions[0]: needs \"at\""},
      {R"({"actions": [{"at": "soon", "tap": "Start Button"}]})", "actions[0]: \"at\" must be a number"},
      {R"({"actions": [{"at": true, "tap": "Start Button"}]})", "actions[0]: \"at\" must be a number"},
      {R"({"actions": [{"at": -0.5, "tap": "Start Button"}]})", "actions[0]: \"at\" must not be negative"},
      {R"({"actions": [{"at": 1e6, "tap": "Start Button"}]})", "actions[0]: \"at\" must be at most 86400 seconds"},
      {R"({"actions": [{"at": 1, "tap": "Start Button", "shoot": {"x": 0, "y": 0}}]})",
       "actions[0]: has both \"tap\" and \"shoot\"; an action does one thing"},
      {R"({"actions": [{"at": 1, "tap": ""}]})", "actions[0]: \"tap\" must be the name of a button's object"},
      {R"({"actions": [{"at": 1, "tap": 7}]})", "actions[0]: \"tap\" must be the name of a button's object"},
      {R"({"actions": [{"at": 1, "tap": "Start Button", "hold": 0.3}]})", "actions[0]: unknown key \"hold\" for a tap"},
      {R"({"actions": [{"at": 1, "shoot": [1, 2]}]})", "actions[0].shoot: expected an object with \"x\" and \"y\""},
      {R"({"actions": [{"at": 1, "shoot": {"x": 1}}]})", "actions[0].shoot: needs \"y\""},
      {R"({"actions": [{"at": 1, "shoot": {"x": 1, "y": "2"}}]})", "actions[0].shoot: \"y\" must be a number"},
      {R"({"actions": [{"at": 1, "shoot": {"x": 1, "y": 2, "z": 0}}]})",
       "actions[0].shoot: unknown key \"z\" for a point"},
      // Such an aim only overflows: it once won every level in one shot.
      {R"({"actions": [{"at": 1, "shoot": {"x": 3.4e38, "y": 0}}]})",
       "actions[0].shoot: \"x\" and \"y\" must be within 100000 of 0"},
      {R"({"actions": [{"at": 1, "shoot": {"x": 0, "y": -1e300}}]})",
       "actions[0].shoot: \"x\" and \"y\" must be within 100000 of 0"},
      {R"({"actions": [{"at": 1, "touch": "began", "screen": {"x": 1e30, "y": 2}}]})",
       "actions[0].screen: \"x\" and \"y\" must be within 100000 of 0"},
      {R"({"actions": [{"at": 1, "shoot": {"x": 1, "y": 2}, "hold": -1}]})",
       "actions[0]: \"hold\" must not be negative"},
      {R"({"actions": [{"at": 1, "touch": "pressed", "screen": {"x": 1, "y": 2}}]})",
       "actions[0]: \"touch\" must be one of \"began\", \"moved\", \"stationary\", \"ended\", \"cancelled\"; found "
       "\"pressed\""},
      {R"({"actions": [{"at": 1, "touch": "began"}]})", "actions[0]: needs \"screen\" with \"x\" and \"y\""},
      {R"({"actions": [{"at": 1, "touch": "began", "screen": {"x": 1, "y": 2}, "hold": 1}]})",
       "actions[0]: unknown key \"hold\" for a touch"},
      {R"({"actions": [{"at": 1, "touch": "began", "screen": {"x": 1, "y": 2}, "finger": 10}]})",
       "actions[0]: \"finger\" must be a whole number from 0 to 9"},
      {R"({"actions": [{"at": 1, "touch": "began", "screen": {"x": 1, "y": 2}, "finger": 1.5}]})",
       "actions[0]: \"finger\" must be a whole number from 0 to 9"},
      {R"({"actions": [{"at": 1, "touch": "began", "screen": {"x": 1, "y": 2}, "finger": -1}]})",
       "actions[0]: \"finger\" must be a whole number from 0 to 9"},
      {R"({"actions": [{"at": 1, "touch": "cancelled", "screen": {"x": 1, "y": 2}, "finger": 0}]})",
       "actions[0]: a finger ends \"ended\", not \"cancelled\""},
      {R"({"actions": [{"at": 1, "app": "asleep"}]})", "actions[0]: \"app\" must be \"background\" or \"foreground\""},
      {R"({"actions": [{"at": 1, "app": true}]})", "actions[0]: \"app\" must be \"background\" or \"foreground\""},
      {R"({"actions": [{"at": 1, "app": "background", "screen": {"x": 1, "y": 2}}]})",
       "actions[0]: unknown key \"screen\" for an app event"},
      {R"({"actions": [{"at": 1, "app": "background", "tap": "Start Button"}]})",
       "actions[0]: has both \"tap\" and \"app\"; an action does one thing"},
      {R"({"actions": [{"at": 1e400, "tap": "Start Button"}]})", "not valid JSON: a number out of range"},
      {"{\"actions\": [{\"at\": " + std::string(400, '9') + ", \"tap\": \"Start Button\"}]}",
       "not valid JSON: a number out of range"},
      {"{\"actions\": [" + std::string(100000, '[') + std::string(100000, ']') + "]}",
       "nested more than 100 levels deep"},
      // What the message quotes is cut short.
      {"{\"actions\": [[" + std::string(5000, ' ') + "7]]}", "actions[0]: expected an object, found [7]"},
      {"{\"actions\": [\"" + std::string(5000, 's') + "\"]}", "actions[0]: expected an object, found \"sss"},
      {"{\"actions\": [{\"at\": 1, \"touch\": \"" + std::string(5000, 'x') + "\", \"screen\": {\"x\": 1, \"y\": 2}}]}",
       "actions[0]: \"touch\" must be one of"},
      {"{\"actions\": [], \"" + std::string(5000, 'k') + "\": 1}", "unknown key \"kkkk"},
      {"{\"actions\": [tru" + std::string(5000, 'e') + "]}", "not valid JSON: parse error"},
      // The place of the fault is counted in file order.
      {R"({"actions": [{"at": 2, "tap": "Start Button"}, {"at": 1, "tap": "Start Button", "x": 0}]})",
       "actions[1]: unknown key \"x\" for a tap"},
  };
  // One harness serves the whole table: each Replay writes over input.json, and Start removes an
  // old report, so no row sees what another left.
  test::ReplayHarness h;
  for (const Case& c : cases) {
    auto run = h.Replay("Level 1", c.text, 1);
    EXPECT_EQ(run.exitCode, 2) << c.text.substr(0, 120);
    // One line that says where and what.
    const std::string start = "[error] " + (h.folder() / "input.json").string() + ": " + c.error;
    // Only as much of the output as the expected start is long is compared. If the output is
    // shorter, substr returns what there is and the comparison fails without throwing.
    EXPECT_EQ(run.errors.substr(0, start.size()), start) << c.text.substr(0, 120);
    // One newline means one message: a fault is not reported twice, nor followed by others that
    // result from it.
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    // This is the check that quoted text is cut, since several rows carry 5000 characters of it.
    // The path of the scratch folder counts towards the 300 as well, so a very long temporary
    // directory could exceed it.
    EXPECT_LT(run.errors.size(), 300u) << run.errors.substr(0, 300);
    // Bad input has to be refused without leaving a report that a tool could take for a result.
    EXPECT_TRUE(run.report.is_null()) << c.text.substr(0, 120);
  }
}

TEST(ReplayProgramTest, AMissingInputFileOrAnUnknownSceneExitsWithStatus2) {
  test::ReplayHarness h;
  // The name is relative, and the harness starts the program in its scratch folder, where no such
  // file was written.
  auto run = h.Run({"--scene", "Level 1", "--input", "nowhere.json"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.errors.find("nowhere.json: cannot be read"), std::string::npos) << run.errors;

  // Neither waited on nor read without end.
  ASSERT_EQ(::mkfifo((h.folder() / "fifo").c_str(), 0600), 0);
  // /dev/zero has no end, and a plain open of a FIFO for reading blocks until someone writes to
  // it. A program that tried either would be stopped by the harness's time limit and return 124
  // instead of 2.
  for (const char* special : {"/dev/zero", "fifo"}) {
    run = h.Run({"--scene", "Level 1", "--input", special});
    EXPECT_EQ(run.exitCode, 2) << special;
    EXPECT_NE(run.errors.find("is not a regular file"), std::string::npos) << run.errors;
  }
  // Nor is a report or a screenshot waited on: a FIFO no one reads is an error.
  run = h.RunAsGiven({"--headless", "--scene", "Level 1", "--seconds", "0.1", "--report", "fifo"});
  // The run above goes through RunAsGiven because Run would add a --report of its own to the one
  // under test. The game itself has nothing wrong here, so the failure to write the report must be
  // what makes the exit code nonzero.
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.errors.find("cannot write the report"), std::string::npos) << run.errors;

  // The script is valid but empty, which leaves the scene's name as the one thing to refuse.
  run = h.Replay("Level 99", R"({"actions": []})", 1);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.errors.find("[error] unknown scene 'Level 99'"), std::string::npos) << run.errors;
  EXPECT_TRUE(run.report.is_null());
}

TEST(ReplayProgramTest, AReplayOnLevel1ReportsEveryFieldAndTheShot) {
  test::ReplayHarness h;
  auto run = h.Replay("Level 1", kOneShot, 3);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const ordered_json& r = run.report;
  ASSERT_TRUE(r.is_object()) << run.reportText;

  std::vector<std::string> keys;
  // ordered_json keeps the keys in the order of the file, whereas nlohmann::json would sort them.
  // The comparison below therefore covers the order as well as the names, and a field added to the
  // report needs its place in expectedKeys.
  for (const auto& [key, value] : r.items()) keys.push_back(key);
  const std::vector<std::string> expectedKeys = {
      "scene",    "activeScene",    "seconds",     "frames",      "seed",        "result", "stars",
      "accuracy", "roundCoins",     "coinBalance", "bulletsLeft", "enemiesLeft", "player", "enemies",
      "aimGuide", "bulletContacts", "log",         "analytics",   "events"};
  EXPECT_EQ(keys, expectedKeys);

  EXPECT_EQ(r["scene"], "Level 1");
  EXPECT_EQ(r["activeScene"], "Level 1");
  EXPECT_EQ(r["seconds"], 3);
  // 3 s at 60 frames a second.
  EXPECT_EQ(r["frames"], 180);
  EXPECT_EQ(r["seed"], 1);
  EXPECT_EQ(r["result"], "playing");
  EXPECT_EQ(r["stars"], 0);  // not rated before a win
  EXPECT_EQ(r["accuracy"], 0);
  EXPECT_EQ(r["coinBalance"], 0);  // fresh saves
  EXPECT_TRUE(r["roundCoins"].is_number_integer());
  // The script fires once, so exactly one bullet is gone from the level's budget.
  EXPECT_EQ(r["bulletsLeft"], LevelBudget(1) - 1);
  ASSERT_TRUE(r["player"].is_object());
  EXPECT_TRUE(r["player"]["x"].is_number() && r["player"]["y"].is_number());

  ASSERT_EQ(r["enemies"].size(), 2u);
  int alive = 0;
  for (const auto& e : r["enemies"]) {
    EXPECT_TRUE(e["name"].is_string() && e["x"].is_number() && e["y"].is_number()) << e.dump();
    // Counted from the list instead of written as a number: the test does not settle whether the
    // shot hits, only that enemiesLeft agrees with the dead flags.
    alive += e["dead"].get<bool>() ? 0 : 1;
  }
  EXPECT_EQ(r["enemiesLeft"], alive);

  double last = 0;
  for (const auto& line : r["log"]) {
    // Equal times are allowed, as several lines can be logged in one frame; going back in time is
    // not.
    EXPECT_GE(line["t"].get<double>(), last) << line.dump();
    last = line["t"].get<double>();
    EXPECT_TRUE(line["level"] == "log" || line["level"] == "warning" || line["level"] == "error") << line.dump();
    EXPECT_TRUE(line["text"].is_string());
  }
  const ordered_json start = {{"id", "Level 1"}, {"kind", "progression"}, {"status", "start"}};
  ASSERT_FALSE(r["analytics"].empty());
  // The round's start must be the first entry; what follows it in the list is left open.
  EXPECT_EQ(r["analytics"][0]["status"], start["status"]);
  EXPECT_EQ(r["analytics"][0]["id"], start["id"]);

  // Pressed at 1.5 s, released (and fired) after the 0.3 s hold.
  EXPECT_DOUBLE_EQ(run.firstEvent("OnTouchBegin"), 1.5);
  // Both moments fall on whole frames at 60 a second, 1.5 * 60 = 90 and 1.8 * 60 = 108, so no
  // rounding to a frame shows in the times and they can be compared this closely.
  EXPECT_DOUBLE_EQ(run.firstEvent("OnBulletShot"), 1.8);
}

// The report lists every broadcast event raised, heard or not: a bullet's
// third kill raises onMultipleKill, which nothing in the game listens to.
TEST(ReplayProgramTest, TheReportListsAnEventNobodyHears) {
  test::ReplayHarness h;
  const std::string map = std::string(BANKSHOT_TEST_FIXTURES) + "/maps/three-in-a-column.tmj";
  // Aimed straight up, so that one bullet can pass through the whole column. The short hold of
  // 0.01 s is less than a frame, which lasts about 0.017 s.
  const std::string straightUp = R"({"actions": [
    {"at": 0.3, "tap": "Start Button"}, {"at": 0.5, "shoot": {"x": 0, "y": -1.5}, "hold": 0.01}]})";
  // Run is called directly because Replay always passes --scene, and this round is chosen by
  // --map.
  auto run = h.Run({"--map", map, "--input", h.Write("input.json", straightUp).string(), "--seconds", "5"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  std::vector<std::string> events;
  // The touch events come from the script's own presses and would only blur the order of the
  // game's events, so they are left out.
  for (const auto& e : run.report["events"])
    if (e["name"] != "OnTouchBegin" && e["name"] != "OnTouchEnd") events.push_back(e["name"]);
  // The order is part of the check. The double kill follows the second enemyDead and the multiple
  // kill the third, and the level is completed only after both.
  EXPECT_EQ(events, (std::vector<std::string>{"OnBulletShot", "enemyDead", "enemyDead", "onDoubleKill", "enemyDead",
                                              "onMultipleKill", "OnLevelCompleted"}));
}

TEST(ReplayProgramTest, TheSameReplayGivesTheSameReportAndLeavesThePlayersSavesAlone) {
  test::ReplayHarness h;
  // Both runs use the same harness and so the same paths. The second overwrites the first one's
  // report file, but the text of the first is already held in its ProgramRun.
  auto first = h.Replay("Level 1", kOneShot, 3);
  auto second = h.Replay("Level 1", kOneShot, 3);
  ASSERT_EQ(first.exitCode, 0) << first.errors;
  // Two runs without a report would have equal, empty texts, and the comparison below would prove
  // nothing.
  ASSERT_FALSE(first.reportText.empty());
  // The bytes are compared, not the parsed values, so a difference in key order or number format
  // fails as well.
  EXPECT_EQ(first.reportText, second.reportText);
  // Without --data-dir the run kept its saves in a folder of its own.
  EXPECT_FALSE(std::filesystem::exists(h.folder() / "xdg" / "bankshot"));

  // With --data-dir the saves go there.
  auto kept = h.Replay("Level 1", kOneShot, 3, {"--data-dir", (h.folder() / "saves").string()});
  ASSERT_EQ(kept.exitCode, 0) << kept.errors;
  // The analytics file stands for the saves here: it shows that the run wrote into the given
  // folder.
  EXPECT_TRUE(std::filesystem::exists(h.folder() / "saves" / "analytics.jsonl"));
}

TEST(ReplayProgramTest, ATapThatFindsNoButtonIsAWarningAndTheRunGoesOn) {
  test::ReplayHarness h;
  auto run = h.Replay("Level 1", R"({"actions": [{"at": 0.5, "tap": "Nowhere Button"}]})", 1);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  // Written as the tap is due, just before the frame it would have come in.
  const std::string warning = "replay: tap \"Nowhere Button\" at 0.5 s skipped: no button has that name";
  // Matches are counted, not just looked for, because a tap that is tried again on each frame
  // would log its warning many times.
  int found = 0;
  for (const auto& line : run.report["log"]) {
    if (line["text"] != warning) continue;
    ++found;
    EXPECT_EQ(line["level"], "warning");
    // A frame lasts 1/60 s, about 0.0167 s, so 0.02 lets the warning come one frame early or late,
    // but not two.
    EXPECT_NEAR(line["t"].get<double>(), 0.5, 0.02);
  }
  EXPECT_EQ(found, 1) << run.report["log"].dump(1);
  // The full second was played: the skipped tap did not cut the run short.
  EXPECT_EQ(run.report["seconds"], 1);
}

// The game's own log lines are for developers: a plain run's console shows
// warnings and errors only, --verbose shows every line, and the report lists
// every line, each said once where it belongs.
TEST(ReplayProgramTest, TheConsoleShowsWarningsUnlessVerboseAndTheReportSaysEachLineOnce) {
  test::ReplayHarness h;
  const std::string input = h.Write("win.json", test::StoredInput("level1-win")).string();
  // These runs ask for no report, so only the console is looked at; RunAsGiven needs --headless
  // spelled out, as it adds nothing.
  const std::vector<std::string> args = {"--headless", "--scene", "Level 1", "--input", input, "--seconds", "8"};
  auto plain = h.RunAsGiven(args);
  ASSERT_EQ(plain.exitCode, 0) << plain.errors;
  EXPECT_EQ(plain.errors.find("[log]"), std::string::npos) << plain.errors;
  auto verboseArgs = args;
  verboseArgs.push_back("--verbose");
  auto verbose = h.RunAsGiven(verboseArgs);
  // The newline ties the match to the whole line, so a longer text such as Level 10 would not pass
  // for it.
  EXPECT_NE(verbose.errors.find("[log] Level 1\n"), std::string::npos) << verbose.errors;

  // A third run, this time through Replay, which asks for the report that the two above did not
  // write.
  auto run = h.Replay("Level 1", test::StoredInput("level1-win"), 8);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  int named = 0;
  std::string rating;
  for (const auto& line : run.report["log"]) {
    const std::string text = line["text"];
    // The comparison adds 1 or 0, so a line logged twice makes the count 2.
    named += text == "Level 1";
    // rfind with position 0 looks only at the start of the text, which makes it a test for a
    // prefix.
    if (text.rfind("Accuracy: ", 0) == 0) rating = text;
  }
  EXPECT_EQ(named, 1);
  EXPECT_EQ(rating, "Accuracy: 100% kill rate 100 0");  // both enemies of two, none left
}

TEST(ReplayProgramTest, AScreenshotIsTakenAtItsMomentOfTheReplay) {
  test::ReplayHarness h;
  // 1.6 s lies within the hold of the shot, which is pressed at 1.5 s and released at 1.8 s.
  auto run = h.Replay("Level 1", kOneShot, 2, {"--screenshot", "shot.png", "--screenshot-at", "1.6"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  // file_size throws for a missing file, so this fails both when there is no picture and when it
  // is empty. What the picture shows is not checked.
  EXPECT_GT(std::filesystem::file_size(h.folder() / "shot.png"), 0u);
  // The run goes on after the picture to its full 2 s.
  EXPECT_EQ(run.report["seconds"], 2);

  // A picture that cannot be kept (a full disk) is a failure, never "written".
  run = h.Replay("Level 1", kOneShot, 0.5, {"--screenshot", "/dev/full", "--screenshot-at", "0.2"});
  // Linux lets /dev/full be opened but fails writes to it with ENOSPC. The error therefore shows
  // up only when data is written or flushed, and checking the open alone would miss it.
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.errors.find("cannot write the screenshot /dev/full: No space left on device"), std::string::npos)
      << run.errors;
  // The message of success must wait until the data has been written, or both lines would appear.
  EXPECT_EQ(run.errors.find("screenshot written"), std::string::npos) << run.errors;
}

}  // namespace
