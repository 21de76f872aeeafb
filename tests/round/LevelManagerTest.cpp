/*
 * Tests which level number is saved and when, that a round is completed only once, and how a
 * level's settings are taken from its map. The LevelManagerTest cases run in a live scene: they
 * prepare preferences or assets, open a level, let frames pass and then read the manager, the HUD
 * and the stored CurrentLevelIndex. Where a value must have reached the disk, PlainPrefs::Restart
 * comes before the read. The LevelAssetsTest cases need no scene and work on plain names and on
 * maps in a temporary folder.
 */
#include <gmock/gmock.h>

#include <fstream>

#include "platform/content/ContentLibrary.h"
#include "platform/core/Log.h"
#include "round/LevelAssets.h"
#include "round/LevelManager.h"
#include "round/RoundFixture.h"

namespace {

using test::RoundFixture;

struct LevelManagerTest : RoundFixture {
  // Looked up at each call, so a test that opens a second level asks for the manager again.
  KX::LevelManager& Manager() { return Find<KX::LevelManager>(); }
};

// No saved key: the manager stores 0 when created; the next re-derivation
// (the menu overlay's, on its first frame) stores the scene's number.
TEST_F(LevelManagerTest, FirstRunIndexSequence) {
  ASSERT_TRUE(engine.scenes().LoadNow("Level 1"));
  EXPECT_EQ(Manager()._currentLevelIndex, 0);
  // The fallback of -5 would show that the key is missing; 0 can only be a stored value.
  EXPECT_EQ(bs::PlainPrefs::GetInt("CurrentLevelIndex", -5), 0);
  EXPECT_TRUE(bs::PlainPrefs::HasKey("CurrentLevelIndex"));
  engine.RunFrame(1 / 60.f);
  EXPECT_EQ(bs::PlainPrefs::GetInt("CurrentLevelIndex"), 1);
  EXPECT_EQ(Manager()._currentLevelIndex, 1);
}

TEST_F(LevelManagerTest, StoredIndexesOutOfRangeBecomeOneAndAreSaved) {
  struct Case {
    int stored;
    int after;
  };
  Open("Level 2");
  // 1000 is the highest number kept and 1001 the first one replaced.
  for (Case c : {Case{1000, 1000}, Case{1001, 1}, Case{-1, 1}}) {
    bs::PlainPrefs::SetInt("CurrentLevelIndex", c.stored);
    const KX::Level* asset = Manager().CurrentLevelAsset();
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->name, "Level 2") << c.stored;  // always the running level's own asset
    EXPECT_EQ(bs::PlainPrefs::GetInt("CurrentLevelIndex"), c.after) << c.stored;
    if (c.after != c.stored) {
      bs::PlainPrefs::Restart();  // the replacement reached the disk at once
      EXPECT_EQ(bs::PlainPrefs::GetInt("CurrentLevelIndex"), c.after) << c.stored;
    }
  }
}

TEST_F(LevelManagerTest, ANegativeStoredIndexIsNotOverwrittenByTheSceneNumber) {
  bs::PlainPrefs::SetInt("CurrentLevelIndex", -3);
  ASSERT_TRUE(engine.scenes().LoadNow("Level 2"));
  EXPECT_EQ(bs::PlainPrefs::GetInt("CurrentLevelIndex"), -3);
  // Loading hands the number on as it is. It is CurrentLevelAsset that replaces a negative one
  // with 1, as the test before this shows.
  EXPECT_EQ(Manager().LoadCurrentLevelIndex(), -3);
}

TEST_F(LevelManagerTest, WinningSavesTheNextIndexOrSaysAllLevelsAreDone) {
  Open("Level 2");
  Manager().LevelComplete();
  Seconds(0.4);
  EXPECT_TRUE(Hud()._winPanel->activeSelf());
  bs::PlainPrefs::Restart();
  EXPECT_EQ(bs::PlainPrefs::GetInt("CurrentLevelIndex"), 3);

  Open("Level 3");
  Manager().LevelComplete();
  Seconds(0.4);
  EXPECT_TRUE(Hud()._winPanel->activeSelf());
  EXPECT_EQ(Hud()._leveNumberCompleteTXT->text,
            "Congrats! You've completed all levels. New levels coming soon. Check for updates regularly!");
  // Smaller than the short title, and still readable, wrapped.
  EXPECT_EQ(Hud()._leveNumberCompleteTXT->fontSize, KX::UIManager::kTitleMinFontSize);
  EXPECT_TRUE(Hud()._leveNumberCompleteTXT->wrap);
  bs::PlainPrefs::Restart();
  // Level 3 is the last level here, so its own number stays saved instead of a 4 that has no
  // scene.
  EXPECT_EQ(bs::PlainPrefs::GetInt("CurrentLevelIndex"), 3);
}

TEST_F(LevelManagerTest, ARoundCompletesOnlyOnce) {
  Open("Level 1");
  int raised = 0;
  auto id = KX::LevelManager::OnLevelCompleted.Subscribe(std::function<void()>([&] { ++raised; }));
  Manager().LevelComplete();
  Manager().LevelComplete();
  // The event is static and outlives the test, while the callback refers to the local raised; left
  // subscribed, it would write to a variable that is gone.
  KX::LevelManager::OnLevelCompleted.Unsubscribe(id);
  EXPECT_EQ(raised, 1);
}

TEST_F(LevelManagerTest, TheFirstFrameHandsTheBudgetToTheRoundAndTheLabel) {
  // Index 1 is Level 2. The budget is set before Open because the first frame passes it on.
  assets[1].playerSettings.bulletQuantity = 7;
  Open("Level 2");
  EXPECT_EQ(Find<KX::GameManager>().CurrentLevelBullets(), 7);
  EXPECT_EQ(Hud()._bulletTxt->text, "X 7");
}

TEST(LevelAssetsTest, NamesReduceToNumbers) {
  struct Case {
    const char* name;
    std::optional<int> number;
  };
  // Spaces around the number and a repeated word are accepted. A number too large for an int gives
  // none instead of wrapping, and so do two numbers.
  for (Case c : {Case{"Level 3", 3}, Case{"Level12", 12}, Case{" Level  7 ", 7}, Case{"LevelLevel 4", 4},
                 Case{"Level", std::nullopt}, Case{"Level x", std::nullopt}, Case{"Level 99999999999", std::nullopt},
                 Case{"Level -2", -2}, Case{"Level 1 2", std::nullopt}})
    EXPECT_EQ(KX::LevelNumberOf(c.name), c.number) << c.name;
}

// A level's map sets what it changes; what it leaves out, or gets wrong
// (said once), keeps the default.
TEST(LevelAssetsTest, EachLevelTakesTheSettingsItsMapSets) {
  KX::DeclareLevelSettings();
  auto dir = std::filesystem::temp_directory_path() / "bankshot-level-maps";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "levels");
  auto map = [&](const std::string& file, const std::string& properties) {
    std::ofstream(dir / "levels" / file) << R"({"type": "map", "width": 18, "height": 32, "tilewidth": 60,
      "tileheight": 60, "layers": [], "properties": [)" +
                                                properties + "]}";
  };
  // A 0 for ricochets is a real setting, not a missing one, and must not turn into the default.
  map("level_1.tmj", R"({"name": "bullets", "type": "int", "value": 4},
                        {"name": "ricochets", "type": "int", "value": 0},
                        {"name": "bulletSpeed", "type": "int", "value": 7},
                        {"name": "enemyShootInterval", "type": "float", "value": 1.5})");
  map("level_2.tmj", "");
  map("level_3.tmj", R"({"name": "bullets", "type": "string", "value": "many"},
                        {"name": "ricochets", "type": "int", "value": 12})");
  map("level_10.tmj", R"({"name": "bullets", "type": "int", "value": 2})");
  bs::content::ContentLibrary library(dir, {});
  bs::content::Diagnostics opening;
  library.IndexLevels(opening);
  std::vector<std::string> problems;
  // Has to exist before the maps are loaded, or the error counted at the end would not be
  // captured.
  bs::LogCapture log;
  auto levels = KX::LoadLevelAssets(library, &problems);
  // Removed before the checks, so a failed ASSERT cannot leave the folder behind; the levels are
  // already in memory.
  std::filesystem::remove_all(dir);
  std::vector<std::string> names;
  for (auto& l : levels) names.push_back(l.name);
  // Sorted by number: by file name, level_10 would come before level_2.
  ASSERT_THAT(names, ::testing::ElementsAre("Level 1", "Level 2", "Level 3", "Level 10"));
  const KX::PlayerSettings defaults;
  EXPECT_EQ(levels[0].playerSettings.bulletQuantity, 4);
  EXPECT_EQ(levels[0].playerSettings.ricochetQuantity, 0);
  EXPECT_EQ(levels[0].playerSettings.bulletSpeed, 7);
  EXPECT_FLOAT_EQ(levels[0].enemySettings.shooterShootingInterval, 1.5f);
  EXPECT_EQ(levels[1].playerSettings.bulletQuantity, defaults.bulletQuantity);
  EXPECT_EQ(levels[1].playerSettings.bulletSpeed, defaults.bulletSpeed);
  EXPECT_EQ(levels[2].playerSettings.bulletQuantity, defaults.bulletQuantity);
  // The wrong bullets in this map do not spoil the valid setting beside them.
  EXPECT_EQ(levels[2].playerSettings.ricochetQuantity, 12);
  EXPECT_EQ(levels[3].playerSettings.bulletQuantity, 2);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_THAT(problems[0], ::testing::HasSubstr("levels/level_3.tmj: /properties/bullets: bullets (the bullets of a "
                                                "round) is a whole number from 1 to 99, found \"many\""));
  // One fault gives one entry in problems and one error in the log.
  EXPECT_EQ(log.Count(bs::LogLevel::Error), 1);
}

}  // namespace
