/*
 * Checks which analytics events the manager and the click component send, and in what order. Each
 * test gets its own data folder and a fresh local provider, loads a scene holding a
 * GameAnalyticsManager, runs a frame or more so that it starts, and then calls it through
 * Instance(). The results are read back from the provider's JSON lines or from the file in the
 * data folder.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Format.h"
#include "platform/core/Paths.h"
#include "platform/core/SceneManager.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "services/GameAnalyticsManager.h"
#include "services/OnClickAnalytics.h"

using ::testing::ElementsAre;

namespace {

struct GameAnalyticsManagerTest : ::testing::Test {
  // The test's name keeps the folders of different tests apart. The initialiser may ask for the
  // current test because the fixture is constructed while that test is being run.
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() /
      ("bankshot-analytics-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
       ::testing::UnitTest::GetInstance()->current_test_info()->name());
  bs::Engine engine;

  void SetUp() override {
    // Clears what an interrupted run may have left, since old lines in the file would upset the
    // counts.
    std::filesystem::remove_all(dir);
    bs::Paths::SetDataDir(dir);
    bs::Analytics::SetProvider(nullptr);  // a fresh local provider
    for (std::string name : {"Level 1", "Level 9"})
      engine.scenes().AddScene(name, [](bs::Scene& s, std::string&) {
        s.CreateObject("Analytics").AddComponent<KX::GameAnalyticsManager>();
        return true;
      });
  }
  void TearDown() override {
    // The path is reset before the folder is deleted, so the shared setting does not go on
    // pointing at a folder that is gone.
    bs::Paths::SetDataDir({});
    std::filesystem::remove_all(dir);
  }
  // Flattens each line to kind, status and id, leaving out the status where the event has none:
  // "progression start Level 1", but "design Stars:Level 9:2".
  std::vector<std::string> Ids() {
    std::vector<std::string> ids;
    for (auto& line : bs::Analytics::Local()->lines()) {
      auto j = nlohmann::json::parse(line);
      ids.push_back(j["kind"].get<std::string>() + " " +
                    (j.contains("status") ? j["status"].get<std::string>() + " " : "") + j["id"].get<std::string>());
    }
    return ids;
  }
};

TEST_F(GameAnalyticsManagerTest, OneManagerPerLaunchSendsOneLevelStart) {
  engine.scenes().LoadNow("Level 1");
  engine.RunFrames(2);
  engine.scenes().LoadNow("Level 9");
  // The manager in Level 9 finds one already living and goes, so no start is sent for Level 9,
  // although its initialisation is counted.
  engine.RunFrames(2);
  EXPECT_EQ(bs::Analytics::Local()->initializations(), 2);  // the copy initialises too, then goes
  EXPECT_THAT(Ids(), ElementsAre("progression start Level 1"));
  ASSERT_NE(KX::GameAnalyticsManager::Instance(), nullptr);
  EXPECT_EQ(KX::GameAnalyticsManager::Instance()->gameObject().scene().name(), "DontDestroyOnLoad");
}

TEST_F(GameAnalyticsManagerTest, LevelCompleteSendsProgressionThenStarsThenAccuracy) {
  engine.scenes().LoadNow("Level 9");
  engine.RunFrames(1);
  // One call sends three events: the completion, then 2 as the stars and 45 as the accuracy, each
  // at the end of a design id.
  KX::GameAnalyticsManager::Instance()->LevelComplete(2, 45);
  KX::GameAnalyticsManager::Instance()->LevelFail();
  KX::GameAnalyticsManager::Instance()->SendDesignEvent("Level 9 Skipped ");
  EXPECT_THAT(Ids(), ElementsAre("progression start Level 9", "progression complete Level 9", "design Stars:Level 9:2",
                                 "design Accuracy:Level 9:45", "progression fail Level 9", "design Level 9 Skipped "));
}

TEST_F(GameAnalyticsManagerTest, EveryEventIsAJsonLineInTheDataFolder) {
  engine.scenes().LoadNow("Level 1");
  engine.RunFrames(1);
  KX::GameAnalyticsManager::Instance()->SendDesignEvent("Coins", 12.5f);
  std::ifstream in(dir / "analytics.jsonl");
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1]["kind"], "design");
  EXPECT_EQ(lines[1]["id"], "Coins");
  EXPECT_EQ(lines[1]["value"], 12.5);
  EXPECT_TRUE(lines[1]["time"].is_number());
}

TEST_F(GameAnalyticsManagerTest, AButtonWithTheComponentReportsItsClicks) {
  engine.scenes().LoadNow("Level 1");
  auto& play = bs::SceneManager::GetActiveScene().CreateObject("Play");
  auto& button = play.AddComponent<bs::Button>();
  play.AddComponent<KX::OnClickAnalytics>();
  // The component gets a frame to start before the click.
  engine.RunFrames(1);
  button.Click();
  EXPECT_EQ(Ids().back(), "design Level 1 - Play -  Clicked");
}

TEST(FormatFloatTest, WritesWholeNumbersWithoutAFraction) {
  EXPECT_EQ(bs::FormatFloat(3.0f), "3");
  EXPECT_EQ(bs::FormatFloat(67.0f), "67");
  // 0.1f is not exactly a tenth, so writing it with all the digits of a double would give a longer
  // text than this.
  EXPECT_EQ(bs::FormatFloat(0.1f), "0.1");
  EXPECT_EQ(bs::FormatFloat(55.5f), "55.5");
}

}  // namespace
