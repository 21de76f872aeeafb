// The ads in a real level, played headless through the real program from the
// replay inputs in tests/fixtures/replays.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "replay/ReplayHarness.h"

using ::testing::ElementsAre;

namespace {

std::vector<std::string> LogTexts(const nlohmann::ordered_json& report, const std::string& prefix) {
  std::vector<std::string> texts;
  for (const auto& line : report["log"]) {
    const std::string text = line["text"];
    if (text.rfind(prefix, 0) == 0) texts.push_back(text);
  }
  return texts;
}

// Every full-screen ad opened with the round at rest: no finger aiming, and
// every bullet shot before it had ended (missed) or was long past.
void ExpectNoAdOverPlay(const nlohmann::ordered_json& report, bool everyShotMisses) {
  int opened = 0;
  for (const auto& line : report["log"]) {
    if (line["text"].get<std::string>().rfind("Ad screen opened: ", 0) != 0) continue;
    ++opened;
    const double t = line["t"];
    int touching = 0, shots = 0, misses = 0;
    double lastShot = -1;
    for (const auto& e : report["events"]) {
      if (e["t"].get<double>() > t) break;
      const std::string name = e["name"];
      touching += name == "OnTouchBegin" ? 1 : name == "OnTouchEnd" ? -1 : 0;
      if (name == "OnBulletShot") {
        ++shots;
        lastShot = e["t"];
      }
      misses += name == "onBulletMissed";
    }
    EXPECT_EQ(touching, 0) << "an ad opened over aiming at " << t;
    EXPECT_TRUE(lastShot < 0 || t - lastShot >= 1.0) << "an ad opened " << t - lastShot << " s after a shot";
    if (everyShotMisses) {
      EXPECT_EQ(shots, misses) << "an ad opened over a bullet in flight at " << t;
    }
  }
  EXPECT_GT(opened, 0);
}

struct AdReplayTest : ::testing::Test {
  test::ReplayHarness harness;
};

TEST_F(AdReplayTest, LostRoundsBringTheAppOpenAdAndAfterARestartTheInterstitialBothClosed) {
  const std::string script = test::StoredInput("ads-level1-lose-until-ads");
  auto run = harness.Replay("Level 1", script, 64);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const auto& r = run.report;
  // The counter before each lost round's check: the app-open ad takes it to 0
  // at 3, a restart lifts it to 4, and the interstitial (the app-open ad
  // being capped after its showing) takes it to 0 again.
  EXPECT_THAT(LogTexts(r, ">>>>>>>>>>>> "),
              ElementsAre(">>>>>>>>>>>> 0", ">>>>>>>>>>>> 1", ">>>>>>>>>>>> 2", ">>>>>>>>>>>> 3", ">>>>>>>>>>>> 0",
                          ">>>>>>>>>>>> 1", ">>>>>>>>>>>> 2", ">>>>>>>>>>>> 4"));
  EXPECT_THAT(LogTexts(r, "Ad screen "),
              ElementsAre("Ad screen opened: app open", "Ad screen closed: app open", "Ad screen opened: interstitial",
                          "Ad screen closed: interstitial"));
  EXPECT_THAT(LogTexts(r, "App open ad full screen content "),
              ElementsAre("App open ad full screen content opened.", "App open ad full screen content closed."));
  EXPECT_THAT(LogTexts(r, "Showing interstitial ad."), ElementsAre("Showing interstitial ad."));
  // The game-over panel under the app-open ad could not be pressed through it.
  bool blocked = false;
  for (const auto& line : r["log"])
    blocked |=
        line["level"] == "warning" && line["text"].get<std::string>().find("\"Retry Button\"") != std::string::npos;
  EXPECT_TRUE(blocked);
  ExpectNoAdOverPlay(r, true);

  // The same input gives the same report, ads and all.
  auto again = harness.Replay("Level 1", script, 64);
  EXPECT_EQ(again.reportText, run.reportText);
}

// The frog's hit loses the round while the player's last bullet, shot flat
// along the floor, still bounces on for seconds: the app-open ad that the
// loss brings (its counter stands at 3) waits for that bullet to end.
TEST_F(AdReplayTest, AnAdThatALossBringsWhileTheBulletStillFliesOpensOnlyOnceItHasEnded) {
  const auto saves = harness.folder() / "saves";
  std::filesystem::create_directories(saves);
  std::ofstream(saves / "prefs.json") << R"({"PlayedCounter": 3, "CurrentLevelIndex": 3})";
  auto run = harness.Replay("Level 3", R"({"actions": [
      {"at": 0.3, "tap": "Start Button"},
      {"at": 18.0, "shoot": {"x": 1.0, "y": -3.45}}]})",
                            24, {"--data-dir", saves.string()});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const double lost = run.firstEvent("onPlayerKilled") + 1.5, ended = run.firstEvent("onBulletMissed");
  ASSERT_GT(lost, 18.2);
  ASSERT_GT(ended, lost + 0.5) << "the bullet must still fly when the round is lost";
  EXPECT_THAT(LogTexts(run.report, "Ad screen opened: "), ElementsAre("Ad screen opened: app open"));
  ExpectNoAdOverPlay(run.report, true);
}

TEST_F(AdReplayTest, WinningLevel1AndWatchingTheVideoToItsEndPaysTheCoinsTwiceMore) {
  auto run = harness.Replay("Level 1", test::StoredInput("ads-level1-win-double-coins"), 14);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const auto& r = run.report;
  EXPECT_EQ(r["result"], "won");
  EXPECT_EQ(r["roundCoins"], 4);
  EXPECT_EQ(r["coinBalance"], 12);  // 4 at the win and 8 for the video
  EXPECT_THAT(LogTexts(r, "Ad screen "),
              ElementsAre("Ad screen opened: rewarded video", "Ad screen closed: rewarded video, played to the end"));
  auto names = run.eventNames();
  EXPECT_EQ(std::count(names.begin(), names.end(), "OnRewarded"), 1);
  EXPECT_THAT(LogTexts(r, "Loading the rewarded ad."),
              ElementsAre("Loading the rewarded ad.", "Loading the rewarded ad."));
  ExpectNoAdOverPlay(r, false);
}

// The doubling of a round is paid once: the button goes with the payment, and
// pressing where it was opens no second video.
TEST_F(AdReplayTest, TheCoinsForAVideoArePaidOnceAndTheButtonGoes) {
  auto run = harness.Replay("Level 1", test::StoredInput("ads-level1-win-double-coins-twice"), 21);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const auto& r = run.report;
  EXPECT_EQ(r["coinBalance"], 12);
  EXPECT_THAT(LogTexts(r, "Ad screen opened: "), ElementsAre("Ad screen opened: rewarded video"));
  bool buttonGone = false;
  for (const auto& line : r["log"])
    buttonGone |= line["text"] == "replay: tap \"Double Coins Button\" at 13 s skipped: the button is not visible";
  EXPECT_TRUE(buttonGone);
}

TEST_F(AdReplayTest, WithNoFillTheCoinButtonShowsTheNoAdsPanelAndPaysNothing) {
  auto run = harness.Replay("Level 1", test::StoredInput("ads-level1-win-double-coins"), 14, {"--ads", "nofill"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const auto& r = run.report;
  EXPECT_EQ(r["coinBalance"], 4);
  EXPECT_TRUE(LogTexts(r, "Ad screen ").empty());
  EXPECT_THAT(LogTexts(r, "Rewarded ad failed to load an ad with error : Code: 3, Message: No fill."),
              ::testing::SizeIs(2));
  // The video's close button was never there to press.
  bool closeMissing = false;
  for (const auto& line : r["log"])
    closeMissing |= line["text"].get<std::string>().find("\"Video Close Button\"") != std::string::npos;
  EXPECT_TRUE(closeMissing);
}

TEST_F(AdReplayTest, SkippingALostLevelThroughAVideoOpensTheNextLevelAndCountsItReached) {
  const auto saves = harness.folder() / "saves";
  std::filesystem::create_directories(saves);
  auto run = harness.Replay("Level 1", test::StoredInput("ads-level1-skip"), 14, {"--data-dir", saves.string()});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const auto& r = run.report;
  EXPECT_EQ(r["activeScene"], "Level 2");
  // As a win would have, without stars: Level 2 stays open at the next launch.
  std::ifstream prefs(saves / "prefs.json");
  const auto stored = nlohmann::json::parse(prefs);
  EXPECT_EQ(stored.value("HighestLevelReached", 0), 2);
  EXPECT_EQ(stored.value("BestStars_1", 0), 0);
  EXPECT_THAT(LogTexts(r, "Ad screen "),
              ElementsAre("Ad screen opened: rewarded video", "Ad screen closed: rewarded video, played to the end"));
  bool skipped = false;
  for (const auto& line : r["analytics"]) skipped |= line["id"] == "Level 1 Skipped ";
  EXPECT_TRUE(skipped);
  auto names = run.eventNames();
  EXPECT_EQ(std::count(names.begin(), names.end(), "OnRewarded"), 0);
  ExpectNoAdOverPlay(r, true);
}

}  // namespace
