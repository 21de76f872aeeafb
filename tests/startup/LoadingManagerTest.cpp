#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/SceneManager.h"
#include "platform/prefs/PlainPrefs.h"
#include "platform/ui/Text.h"
#include "round/LevelProgress.h"
#include "startup/LoadingInstaller.h"
#include "startup/LoadingManager.h"
#include "startup/LoadingUIManager.h"
#include "support/SavesFolder.h"

namespace {

struct LoadingManagerTest : ::testing::Test {
  test::SavesFolder saves{"loading"};
  const std::filesystem::path& dir = saves.path();
  bs::Engine engine;

  void SetUp() override {
    engine.scenes().AddScene("Loading", [](bs::Scene& s, std::string&) {
      auto& startup = s.CreateObject("Start-up");
      startup.AddComponent<KX::LoadingInstaller>();
      auto& ui = startup.AddComponent<KX::LoadingUIManager>();
      ui._loadingText = &s.CreateObject("Status").AddComponent<bs::Text>();
      startup.AddComponent<KX::LoadingManager>()._bg = &s.CreateObject("Background");
      return true;
    });
    for (std::string name : {"Level 1", "Level 2", "Level 3"})
      engine.scenes().AddScene(name, [](bs::Scene&, std::string&) { return true; });
  }
};

TEST_F(LoadingManagerTest, OpensTheHighestLevelReachedThatHasAScene) {
  struct Case {
    std::optional<int> index;    // "CurrentLevelIndex" as stored
    std::optional<int> highest;  // "HighestLevelReached" as stored
    int opened;
    bool repaired;
    int kept;  // "HighestLevelReached" afterwards: never lowered to the levels there are
  };
  // Stores from before the highest level was kept take it from the saved index.
  for (Case c :
       {Case{std::nullopt, std::nullopt, 1, false, 1}, Case{0, std::nullopt, 1, false, 1},
        Case{-4, std::nullopt, 1, false, 1}, Case{1, std::nullopt, 1, false, 1}, Case{2, std::nullopt, 2, false, 2},
        Case{3, std::nullopt, 3, false, 3}, Case{12, std::nullopt, 3, true, 12},
        Case{5000, std::nullopt, 3, true, 1000}, Case{1, 3, 3, false, 3}, Case{2, 40, 3, true, 40}}) {
    SCOPED_TRACE(testing::Message() << "index " << c.index.value_or(-99) << " highest " << c.highest.value_or(-99));
    bs::PlainPrefs::Restart();
    std::filesystem::remove_all(dir);
    bs::PlainPrefs::SetInt("LevelListVersion", KX::LevelProgress::kLevelListVersion);
    if (c.index) bs::PlainPrefs::SetInt("CurrentLevelIndex", *c.index);
    if (c.highest) bs::PlainPrefs::SetInt(KX::LevelProgress::kHighestKey, *c.highest);
    bs::PlainPrefs::Save();
    bs::LogCapture log;
    ASSERT_TRUE(engine.scenes().LoadNow("Loading"));
    auto* status = bs::GameObject::Find("Status")->GetComponent<bs::Text>();
    EXPECT_EQ(status->text, "Loading...");
    // The update check or the identity step asks for the level.
    bs::GameObject::Find("Start-up")->GetComponent<KX::LoadingManager>()->LoadScene();
    engine.RunFor(0.45);
    EXPECT_EQ(bs::SceneManager::GetActiveScene().name(), "Loading");
    for (int i = 0; i < 10 && status->text == "Loading..."; ++i) engine.RunFrame(1 / 60.f);
    const std::string level = "Level " + std::to_string(c.opened);
    EXPECT_EQ(status->text, "Loading " + level);
    EXPECT_EQ(bs::GameObject::Find("Background"), nullptr);  // gone when the load begins
    engine.RunFrames(5);
    EXPECT_EQ(bs::SceneManager::GetActiveScene().name(), level);
    EXPECT_EQ(log.Contains(bs::LogLevel::Warning, "has no scene; opening " + level), c.repaired);

    // Content with fewer levels (a downgrade) opens what it has and keeps
    // the progress for the game that has them all.
    bs::PlainPrefs::Restart();
    EXPECT_EQ(bs::PlainPrefs::GetInt(KX::LevelProgress::kHighestKey), c.kept);
    EXPECT_LE(bs::PlainPrefs::GetInt("CurrentLevelIndex"), c.opened);
    EXPECT_EQ(KX::LoadingManager::LevelToOpen(), c.opened);
  }
}

TEST_F(LoadingManagerTest, ADowngradeAndAReturnKeepTheHighestLevel) {
  bs::PlainPrefs::SetInt(KX::LevelProgress::kHighestKey, 12);
  bs::PlainPrefs::Save();
  EXPECT_EQ(KX::LoadingManager::LevelToOpen(), 3);  // a build of three levels
  for (int n = 4; n <= 12; ++n)
    engine.scenes().AddScene("Level " + std::to_string(n), [](bs::Scene&, std::string&) { return true; });
  bs::PlainPrefs::Restart();
  EXPECT_EQ(KX::LoadingManager::LevelToOpen(), 12);  // back on the full game
}

// A store made when the list had thirty levels: six were put in among the
// first since, so its level keys move with their levels, once, and what the
// player reached stays reached (the new levels before it open to play).
TEST_F(LoadingManagerTest, AStoreOfTheThirtyLevelListFollowsItsLevelsToTheirNewNumbers) {
  struct Case {
    const char* store;  // keys as an older build left them
    int index, highest;
    std::vector<std::pair<int, int>> stars;  // level -> best stars afterwards
  };
  for (const Case& c : {
           Case{R"({"CurrentLevelIndex": 12, "HighestLevelReached": 20, "BestStars_4": 3, "BestStars_5": 2,
                    "BestStars_10": 1, "BestStars_20": 3})",
                18,
                26,
                {{4, 3}, {5, 0}, {6, 0}, {7, 2}, {10, 0}, {16, 1}, {26, 3}}},
           Case{R"({"CurrentLevelIndex": 4})", 4, 4, {}},
           Case{R"({"CurrentLevelIndex": 30, "BestStars_30": 2})", 36, 36, {{30, 0}, {36, 2}}},
           Case{R"({})", 0, 1, {}},
       }) {
    SCOPED_TRACE(c.store);
    bs::PlainPrefs::Restart();
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(bs::PlainPrefs::MergeJson(c.store));
    bs::PlainPrefs::Save();
    for (int run = 0; run < 2; ++run) {  // the second start moves nothing again
      bs::PlainPrefs::Restart();
      KX::LoadingManager::LevelToOpen();
      bs::PlainPrefs::Restart();
      EXPECT_EQ(bs::PlainPrefs::GetInt("CurrentLevelIndex"), std::min(c.index, 3)) << "at most the levels there are";
      EXPECT_EQ(bs::PlainPrefs::GetInt(KX::LevelProgress::kHighestKey), c.highest);
      for (auto [level, stars] : c.stars) EXPECT_EQ(KX::LevelProgress::BestStars(level), stars) << level;
      EXPECT_EQ(bs::PlainPrefs::GetInt("LevelListVersion"), KX::LevelProgress::kLevelListVersion);
    }
  }
}

}  // namespace
