// The first levels, played headless through the real program from the
// replay inputs in tests/fixtures/replays.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "platform/content/ContentLibrary.h"
#include "platform/net/HttpsTestServer.h"
#include "replay/ReplayHarness.h"
#include "startup/StartupContent.h"

namespace {

int Count(const std::vector<std::string>& names, const std::string& name) {
  return static_cast<int>(std::count(names.begin(), names.end(), name));
}

bool SentAnalytics(const nlohmann::ordered_json& report, const std::string& kind, const std::string& id,
                   const std::string& status = "") {
  for (const auto& line : report["analytics"])
    if (line["kind"] == kind && line["id"] == id && (status.empty() || line["status"] == status)) return true;
  return false;
}

struct LevelReplayTest : ::testing::Test {
  test::ReplayHarness harness;
};

// The game's content with its update check answered, from 127.0.0.1, that
// this build is current: the loading scene goes straight into the level.
struct UpToDate {
  explicit UpToDate(const test::ReplayHarness& harness)
      : content(harness.folder(), server.url(), test::TestCertificate::Get("trusted").cert) {
    server.SetReply({200, R"({"server_version": 1, "download_link": "https://example.org/bankshot.apk"})"});
  }
  std::vector<std::string> args() const { return {"--content", content.path().string()}; }

  test::HttpsTestServer server{test::TestCertificate::Get("trusted")};
  test::StartupContent content;
};

TEST_F(LevelReplayTest, LevelOneIsWonWithThreeStarsAndItsCoinsCredited) {
  auto run = harness.Replay("Level 1", test::StoredInput("level1-win"), 6);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const auto& r = run.report;
  EXPECT_EQ(r["result"], "won");
  EXPECT_EQ(r["stars"], 3);
  EXPECT_EQ(r["accuracy"], 100);
  EXPECT_EQ(r["roundCoins"], 4);  // two kills at 2 coins
  EXPECT_EQ(r["coinBalance"], 4);
  EXPECT_EQ(r["enemiesLeft"], 0);
  auto names = run.eventNames();
  EXPECT_EQ(Count(names, "enemyDead"), 2);
  EXPECT_EQ(Count(names, "OnLevelCompleted"), 1);
  EXPECT_EQ(Count(names, "onBulletMissed"), 0);
  EXPECT_TRUE(SentAnalytics(r, "progression", "Level 1", "complete"));
  EXPECT_TRUE(SentAnalytics(r, "design", "Stars:Level 1:3"));
}

TEST_F(LevelReplayTest, ShootingIntoTheFloorUntilTheBulletsRunOutLosesTheRound) {
  auto run = harness.Replay("Level 1", test::StoredInput("level1-lose"), 7);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const auto& r = run.report;
  EXPECT_EQ(r["result"], "lost");
  EXPECT_EQ(r["bulletsLeft"], 0);
  EXPECT_EQ(r["enemiesLeft"], 2);
  EXPECT_EQ(r["coinBalance"], 0);
  EXPECT_EQ(Count(run.eventNames(), "onBulletMissed"), 3);
  EXPECT_EQ(Count(run.eventNames(), "OnLevelCompleted"), 0);
  EXPECT_TRUE(SentAnalytics(r, "progression", "Level 1", "fail"));
  EXPECT_FALSE(SentAnalytics(r, "progression", "Level 1", "complete"));
}

TEST_F(LevelReplayTest, ALastBulletStillFlyingWhenTheWaitEndsWinsTheRoundAndNeverLosesIt) {
  auto run = harness.Replay("Level 1", test::StoredInput("level1-late-win"), 9);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const auto& r = run.report;
  double lastKill = 0;
  for (const auto& e : r["events"])
    if (e["name"] == "enemyDead") lastKill = e["t"].get<double>();
  ASSERT_GT(lastKill, 2.2 + 3.0) << "the third shot must still be flying when the 3 s wait ends";
  EXPECT_EQ(r["result"], "won");
  EXPECT_EQ(Count(run.eventNames(), "OnLevelCompleted"), 1);
  EXPECT_TRUE(SentAnalytics(r, "progression", "Level 1", "complete"));
  EXPECT_FALSE(SentAnalytics(r, "progression", "Level 1", "fail"));
  EXPECT_EQ(r["coinBalance"], 4);  // credited once
}

TEST_F(LevelReplayTest, LevelTwoFallsOnlyToTheShotBankedOffTheBeam) {
  auto direct = harness.Replay("Level 2", test::StoredInput("level2-direct"), 10);
  ASSERT_EQ(direct.exitCode, 0) << direct.errors;
  EXPECT_EQ(direct.report["result"], "lost");
  for (const auto& e : direct.report["enemies"])
    if (e["name"] == "Hidden Enemy") {
      EXPECT_FALSE(e["dead"]);
    }

  auto banked = harness.Replay("Level 2", test::StoredInput("level2-beam"), 6);
  ASSERT_EQ(banked.exitCode, 0) << banked.errors;
  EXPECT_EQ(banked.report["result"], "won");
  EXPECT_EQ(banked.report["stars"], 3);
}

TEST_F(LevelReplayTest, LevelThreeGivesADoubleKillAndTheShooterFallsToo) {
  auto run = harness.Replay("Level 3", test::StoredInput("level3-double"), 6);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const auto& r = run.report;
  EXPECT_EQ(r["result"], "won");
  EXPECT_EQ(r["stars"], 3);
  EXPECT_EQ(Count(run.eventNames(), "onDoubleKill"), 1);
  EXPECT_EQ(r["roundCoins"], 10);  // three kills and the double-kill bonus
}

// The frog's hit loses the round: the hero shoots no more, and the game-over
// panel follows the death animation, counted as a failed level.
TEST_F(LevelReplayTest, HitByTheFrogTheRoundIsLostAndTheHeroShootsNoMore) {
  auto run = harness.Replay("Level 3", test::StoredInput("level3-shot-by-frog"), 22);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const auto& r = run.report;
  const double killed = run.firstEvent("onPlayerKilled");
  ASSERT_GT(killed, 0);
  ASSERT_LT(killed, 20.0) << "the frog must hit before the replay's shot";
  EXPECT_EQ(r["result"], "lost");
  EXPECT_EQ(Count(run.eventNames(), "OnBulletShot"), 0);
  EXPECT_EQ(r["bulletsLeft"], 3);
  double failedAt = -1;
  for (const auto& a : r["analytics"])
    if (a["status"] == "fail") failedAt = a["time"];
  EXPECT_NEAR(failedAt, killed + 1.5, 0.02);
}

// The game-over panel says why the round was lost.
TEST_F(LevelReplayTest, TheLostRoundSaysWhy) {
  struct Case {
    const char* scene;
    const char* input;
    double seconds;
    const char* title;
  };
  for (const Case& c : {Case{"Level 3", "level3-shot-by-frog", 22, "Hit by the frog!"},
                        Case{"Level 1", "level1-lose", 7, "Out of bullets!"}}) {
    SCOPED_TRACE(c.scene);
    auto run = harness.Replay(c.scene, test::StoredInput(c.input), c.seconds);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.report["result"], "lost");
    int said = 0;
    for (const auto& line : run.report["log"]) said += line["text"] == std::string("Round lost: ") + c.title;
    EXPECT_EQ(said, 1);
  }
}

TEST_F(LevelReplayTest, LevelFourFallsToTheBarrelDroppedByShootingItsRope) {
  auto run = harness.Replay("Level 4", test::StoredInput("level4-rope"), 6);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const auto& r = run.report;
  EXPECT_EQ(r["result"], "won");
  EXPECT_EQ(r["stars"], 3);
  // The first shot goes over the shield and through the rope; the enemy behind
  // the shield is never in a bullet's path: the barrel kills it.
  for (const auto& e : r["enemies"]) EXPECT_TRUE(e["dead"]) << e["name"];
  EXPECT_EQ(Count(run.eventNames(), "enemyDead"), 2);
  EXPECT_EQ(Count(run.eventNames(), "onDoubleKill"), 0);
}

TEST_F(LevelReplayTest, LevelSevenOpensTheWindowOnTheTntAndOneBlastTakesTheGroup) {
  auto run = harness.Replay("Level 7", test::StoredInput("level7-tnt"), 7);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const auto& r = run.report;
  EXPECT_EQ(r["result"], "won");
  EXPECT_EQ(r["stars"], 3);
  const auto names = run.eventNames();
  EXPECT_EQ(Count(names, "onSimpleBarrelDestoryed"), 1);
  EXPECT_EQ(Count(names, "onTNTExploded"), 1);
  // All three die in the blast's frame.
  const double blast = run.firstEvent("onTNTExploded");
  int inBlast = 0;
  for (const auto& e : r["events"]) inBlast += e["name"] == "enemyDead" && e["t"].get<double>() == blast;
  EXPECT_EQ(inBlast, 3);
}

// The times of every event of that name, in order.
std::vector<double> Times(const test::ProgramRun& run, const std::string& name) {
  std::vector<double> times;
  for (const auto& e : run.report["events"])
    if (e["name"] == name) times.push_back(e["t"].get<double>());
  return times;
}

bool Dead(const test::ProgramRun& run, const std::string& enemy) {
  for (const auto& e : run.report["enemies"])
    if (e["name"] == enemy) return e["dead"].get<bool>();
  ADD_FAILURE() << "no enemy " << enemy;
  return false;
}

TEST_F(LevelReplayTest, EveryPropLevelIsWonWithThreeStarsByItsStoredSolution) {
  struct Case {
    int level;
    const char* solution;
    double seconds;
  };
  for (const Case& c :
       {Case{5, "level5-barrel", 8}, Case{6, "level6-tnt", 6}, Case{8, "level8-swing", 6}, Case{9, "level9-boulder", 9},
        Case{10, "level10-button", 6}, Case{11, "level11-glove", 4}, Case{13, "level13-platform", 5},
        Case{16, "level16-spinner", 10}, Case{17, "level17-door", 7}}) {
    SCOPED_TRACE(c.solution);
    auto run = harness.Replay("Level " + std::to_string(c.level), test::StoredInput(c.solution), c.seconds);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.report["result"], "won");
    EXPECT_EQ(run.report["stars"], 3);
    for (const auto& e : run.report["enemies"]) EXPECT_TRUE(e["dead"]) << e["name"];
    EXPECT_EQ(Count(run.eventNames(), "OnLevelCompleted"), 1);
    for (const auto& line : run.report["log"]) EXPECT_NE(line["level"], "error") << line["text"];
  }
}

TEST_F(LevelReplayTest, LevelEightsTntIsCutLooseOnItsSwingAndBlowsUpOnTheStickyWall) {
  auto run = harness.Replay("Level 8", test::StoredInput("level8-swing"), 6);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const auto blasts = Times(run, "onTNTExploded");
  ASSERT_EQ(blasts.size(), 1u);
  // A bullet that strikes the TNT ends there; this one still flies after the
  // blast, so the wall set it off.
  const auto misses = Times(run, "onBulletMissed");
  ASSERT_EQ(misses.size(), 1u);
  EXPECT_GT(misses[0], blasts[0]);
  EXPECT_EQ(Times(run, "enemyDead"), std::vector<double>(3, blasts[0]));
}

TEST_F(LevelReplayTest, LevelNinesBoulderBowlsOverThePitAndFreezesAfterTwoBounces) {
  auto run = harness.Replay("Level 9", test::StoredInput("level9-boulder"), 12);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  // The first shot, banked off the left wall onto the boulder, has ended
  // before anyone dies; the second takes the enemy on the left alone. The
  // two in the pit are the boulder's.
  const auto misses = Times(run, "onBulletMissed");
  const auto shots = Times(run, "OnBulletShot");
  ASSERT_EQ(misses.size(), 1u);
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_LT(misses[0], shots[1]);
  EXPECT_EQ(Count(run.eventNames(), "onDoubleKill"), 0);
  const auto deaths = Times(run, "enemyDead");
  ASSERT_EQ(deaths.size(), 3u);
  EXPECT_GT(deaths[0], misses[0]);
  // Two bounces allowed: the third ground contact freezes it, and a frozen
  // boulder touches the ground no more.
  EXPECT_EQ(Times(run, "onBoulderCollision").size(), 3u);
}

TEST_F(LevelReplayTest, LevelElevensButtonFiresBothGlovesAndTheSealedTubeIsCleared) {
  auto run = harness.Replay("Level 11", test::StoredInput("level11-glove"), 4);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  // The button keeps the bullet, and no bullet reaches the tube: no kill is
  // the bullet's, and none counts as a miss.
  const auto names = run.eventNames();
  EXPECT_EQ(Count(names, "onDoubleKill") + Count(names, "onMultipleKill"), 0);
  EXPECT_EQ(Count(names, "onBulletMissed"), 0);
  const auto deaths = Times(run, "enemyDead");
  ASSERT_EQ(deaths.size(), 4u);
  // The left glove's enemy first, the stone the right glove throws takes the
  // rest, all within the glove's half second.
  const double shot = run.firstEvent("OnBulletShot");
  EXPECT_LT(deaths.back() - shot, 0.5);
}

TEST_F(LevelReplayTest, LevelThirteensPlatformShieldsTheEnemyPartOfTheTime) {
  // The stored first shot, and the same aim a little later, when the platform
  // is in the way.
  nlohmann::json script = nlohmann::json::parse(test::StoredInput("level13-platform"));
  script["actions"].erase(2);
  auto open = harness.Replay("Level 13", script.dump(), 3);
  script["actions"][1]["at"] = 3.0;
  auto shielded = harness.Replay("Level 13", script.dump(), 4.4);
  ASSERT_EQ(open.exitCode, 0) << open.errors;
  ASSERT_EQ(shielded.exitCode, 0) << shielded.errors;
  EXPECT_TRUE(Dead(open, "Enemy 1"));
  EXPECT_FALSE(Dead(shielded, "Enemy 1"));
}

TEST_F(LevelReplayTest, LevelSeventeensButtonsOpenTheDoorAndDropTheHeldBarrel) {
  auto run = harness.Replay("Level 17", test::StoredInput("level17-door"), 7);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_TRUE(Dead(run, "Enemy 1"));
  // The drop button (second shot) lets the barrel fall onto the enemy under
  // it, and punches the glove at the one beside the box; neither is the
  // bullet's, which the button kept.
  const auto shots = Times(run, "OnBulletShot");
  ASSERT_EQ(shots.size(), 3u);
  const auto deaths = Times(run, "enemyDead");
  ASSERT_EQ(deaths.size(), 3u);
  EXPECT_GT(deaths[1] - shots[1], 0.5) << "the barrel takes its time to fall";
  EXPECT_LT(deaths[1], shots[2]);

  // Without the door button the same last shot stops at the closed door.
  nlohmann::json script = nlohmann::json::parse(test::StoredInput("level17-door"));
  script["actions"].erase(1);
  auto closed = harness.Replay("Level 17", script.dump(), 7);
  ASSERT_EQ(closed.exitCode, 0) << closed.errors;
  EXPECT_FALSE(Dead(closed, "Enemy 1"));
  EXPECT_TRUE(Dead(closed, "Enemy 2"));
}

TEST_F(LevelReplayTest, TheGameStartsInTheLoadingSceneAndPlaysTheFirstLevel) {
  UpToDate server(harness);
  auto run = harness.Replay("Loading", R"({"actions": [
      {"at": 1.5, "tap": "Start Button"},
      {"at": 2.5, "shoot": {"x": 3.4, "y": -2.5}}]})",
                            4, server.args());
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.report["activeScene"], "Level 1");
  EXPECT_GE(run.firstEvent("enemyDead"), 2.5);
  // One analytics manager for the launch, in the scene kept across loads.
  EXPECT_TRUE(SentAnalytics(run.report, "progression", "Loading", "start"));
  EXPECT_FALSE(SentAnalytics(run.report, "progression", "Level 1", "start"));
}

// A data folder of the test's own holding a plain store, as a player's would.
std::filesystem::path SavesWith(const test::ReplayHarness& harness, const std::string& prefs) {
  std::filesystem::path saves = harness.folder() / "saves";
  std::filesystem::create_directories(saves);
  std::ofstream(saves / "prefs.json") << prefs;
  return saves;
}

nlohmann::json Prefs(const std::filesystem::path& saves) {
  std::ifstream in(saves / "prefs.json");
  return nlohmann::json::parse(in);
}

TEST_F(LevelReplayTest, ReplayingAnEarlyLevelKeepsTheLaterOnesOpen) {
  // Reached Level 3, saved before the highest level reached was kept.
  auto saves = SavesWith(harness, R"({"CurrentLevelIndex": 3})");
  auto run = harness.Replay("Level 1", R"({"actions": [
      {"at": 0.3, "tap": "Levels Button"},
      {"at": 0.8, "tap": "3"}]})",
                            1.5, {"--data-dir", saves.string()});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.report["activeScene"], "Level 3");
  EXPECT_EQ(Prefs(saves)["HighestLevelReached"], 3);
}

// The solution of level N that ships for the hints, proven by the solver.
std::string ShippedSolution(int level) {
  return test::ReadText(std::string(BANKSHOT_CONTENT_DIR) + "/solutions/level" + std::to_string(level) + ".json");
}

// The levels of the game's content, as its build list plays them.
std::vector<bs::content::LevelFile> Levels() {
  bs::content::Diagnostics d;
  auto library = bs::content::ContentLibrary::Open(BANKSHOT_CONTENT_DIR, d);
  return library ? library->levels() : std::vector<bs::content::LevelFile>{};
}

// The number of the last level of the build list.
int LastLevel() {
  const auto levels = Levels();
  return levels.empty() ? 0 : levels.back().number;
}

TEST_F(LevelReplayTest, WinningTheLastLevelEndsWithTheRoadmapOneTapAway) {
  const int last = LastLevel();
  const std::string solution = ShippedSolution(last);
  ASSERT_FALSE(solution.empty()) << "Level " << last << " needs its solution in content/solutions";
  nlohmann::json script = nlohmann::json::parse(solution);
  // Past the win panel of the solution's last shot.
  const double won = script["actions"].back()["at"].get<double>() + 5.5;
  script["actions"].push_back({{"at", won}, {"tap", "Next Button"}});
  script["actions"].push_back({{"at", won + 0.5}, {"tap", "All Levels Button"}});
  // The roadmap opens on the last level's page; nine levels a page.
  double at = won + 1.0;
  for (int page = (last - 1) / 9; page > 0; --page, at += 0.4)
    script["actions"].push_back({{"at", at}, {"tap", "Previous Page"}});
  script["actions"].push_back({{"at", at}, {"tap", "1"}});
  auto run = harness.Replay("Level " + std::to_string(last), script.dump(), at + 0.7);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.report["activeScene"], "Level 1");
  for (const auto& line : run.report["log"]) {
    EXPECT_NE(line["level"], "error") << line["text"];
    EXPECT_EQ(line["text"].get<std::string>().find("Scene loaded successfully"), std::string::npos);
  }
}

TEST_F(LevelReplayTest, ASavedLevelWithoutASceneOpensTheHighestThereIsAndKeepsTheSavedOne) {
  const std::string last = "Level " + std::to_string(LastLevel());
  auto saves = SavesWith(harness, R"({"CurrentLevelIndex": 120, "LevelListVersion": 2})");
  auto warnings = [](const test::ProgramRun& run) {
    int n = 0;
    for (const auto& line : run.report["log"])
      if (line["text"].get<std::string>().find("has no scene") != std::string::npos) ++n;
    return n;
  };
  UpToDate server(harness);
  std::vector<std::string> args = server.args();
  args.insert(args.end(), {"--data-dir", saves.string()});
  // Content with fewer levels than the store knows: each start opens the last
  // level there is, says why, and leaves the saved progress for a fuller build.
  for (int start = 0; start < 2; ++start) {
    auto run = harness.Replay("Loading", R"({"actions": []})", 1.5, args);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.report["activeScene"], last);
    EXPECT_EQ(warnings(run), 1);
    EXPECT_EQ(Prefs(saves)["HighestLevelReached"], 120);
  }
}

TEST_F(LevelReplayTest, TheRoadmapShowsNineLevelsAPageAndOpensOnThePageOfTheLevelPlayed) {
  auto saves = SavesWith(harness, R"({"CurrentLevelIndex": 11, "HighestLevelReached": 11})");
  struct Case {
    const char* scene;
    const char* taps;  // after the LEVELS button
    const char* opened;
  };
  for (const Case& c :
       {Case{"Level 1", R"({"at": 0.8, "tap": "11"})", "Level 1"},  // on the second page
        Case{"Level 1", R"({"at": 0.8, "tap": "Next Page"}, {"at": 1.2, "tap": "11"})", "Level 11"},
        Case{"Level 11", R"({"at": 0.8, "tap": "10"})", "Level 10"},
        Case{"Level 11", R"({"at": 0.8, "tap": "Previous Page"}, {"at": 1.2, "tap": "3"})", "Level 3"}}) {
    SCOPED_TRACE(std::string(c.scene) + " " + c.taps);
    auto run =
        harness.Replay(c.scene, std::string(R"({"actions": [{"at": 0.3, "tap": "Levels Button"}, )") + c.taps + "]}",
                       1.8, {"--data-dir", saves.string()});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.report["activeScene"], c.opened);
  }
}

TEST_F(LevelReplayTest, TheRestartButtonStartsTheLevelOverAndCountsARestart) {
  auto saves = SavesWith(harness, "{}");
  auto run = harness.Replay("Level 2", R"({"actions": [
      {"at": 0.3, "tap": "Start Button"},
      {"at": 1.0, "shoot": {"x": 3.5, "y": 5.5}},
      {"at": 1.5, "tap": "Restart Button"}]})",
                            2.0, {"--data-dir", saves.string()});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.report["activeScene"], "Level 2");
  EXPECT_EQ(run.report["bulletsLeft"], 4);  // a fresh round
  EXPECT_TRUE(SentAnalytics(run.report, "design", "Level 2 Restarted"));
  EXPECT_EQ(Prefs(saves)["PlayedCounter"], 1);
}

// A run the seed shows in: after each miss the enemies taunt the player with
// a sentence drawn from the random source. The same input and seed give the
// same report byte for byte; other seeds give other taunts.
TEST_F(LevelReplayTest, TheSameInputAndSeedGiveTheSameReportAndOtherSeedsOtherTaunts) {
  const std::string input = test::StoredInput("level1-lose");
  auto a = harness.Replay("Level 1", input, 2.5, {"--seed", "7"});
  auto b = harness.Replay("Level 1", input, 2.5, {"--seed", "7"});
  ASSERT_EQ(a.exitCode, 0) << a.errors;
  ASSERT_TRUE(a.report["enemies"][0].contains("says")) << a.reportText;
  EXPECT_EQ(a.reportText, b.reportText);
  std::set<std::string> taunts;
  for (const char* seed : {"1", "2", "3"}) {
    auto run = harness.Replay("Level 1", input, 2.5, {"--seed", seed});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    taunts.insert(run.report["enemies"].dump());
  }
  EXPECT_EQ(taunts.size(), 3u) << "the seed changed nothing the player sees";
}

// From Level 12 on, a level's designed solution is the one replay input
// named level<N>-<what>.json, and it wins with three stars.
TEST_F(LevelReplayTest, EveryLaterLevelIsWonWithThreeStarsByItsDesignedSolution) {
  std::map<int, std::vector<std::filesystem::path>> designed;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(BANKSHOT_TEST_FIXTURES) + "/replays")) {
    const std::string name = entry.path().stem().string();
    if (name.rfind("level", 0) != 0 || name.find('-') == std::string::npos) continue;
    const int level = std::stoi(name.substr(5, name.find('-') - 5));
    if (level >= 12) designed[level].push_back(entry.path());
  }
  // Every level from Level 12 on, as the maps number them.
  std::vector<int> levels;
  for (const bs::content::LevelFile& level : Levels())
    if (level.number >= 12) levels.push_back(level.number);
  EXPECT_EQ(designed.size(), levels.size()) << "a designed solution for a level not in the build list";
  for (const int level : levels) {
    SCOPED_TRACE("Level " + std::to_string(level));
    ASSERT_EQ(designed[level].size(), 1u) << "one designed solution, level" << level << "-<what>.json";
    auto run =
        harness.Replay("Level " + std::to_string(level), test::StoredInput(designed[level][0].stem().string()), 12);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.report["result"], "won");
    EXPECT_EQ(run.report["stars"], 3);
  }
}

}  // namespace

// What decides a round draws from a source of its own that every load starts
// afresh, so a proof made on one seed holds on every seed: the levels whose
// barrels drift, boxes shake and frogs shoot play their stored solution to
// the same end, enemy for enemy, whatever the seed.
TEST_F(LevelReplayTest, AStoredSolutionPlaysTheSameOnEverySeed) {
  for (const int level : {3, 17, 31, 35, 36}) {
    SCOPED_TRACE("Level " + std::to_string(level));
    const std::string script =
        test::ReadText(std::string(BANKSHOT_CONTENT_DIR) + "/solutions/level" + std::to_string(level) + ".json");
    std::string first;
    for (const char* seed : {"1", "2", "17", "40", "50"}) {
      auto run = harness.Replay("Level " + std::to_string(level), script, 20, {"--seed", seed});
      ASSERT_EQ(run.exitCode, 0) << run.errors;
      EXPECT_EQ(run.report["result"], "won") << "seed " << seed;
      EXPECT_EQ(run.report["stars"], 3) << "seed " << seed;
      // Every broadcast event at its time: the same kills at the same moments.
      const std::string played = run.report["enemies"].dump() + run.report["events"].dump();
      if (first.empty())
        first = played;
      else
        EXPECT_EQ(played, first) << "seed " << seed;
    }
  }
}
