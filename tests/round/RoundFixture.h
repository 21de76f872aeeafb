/*
 * Builds small level scenes in code and gives tests short ways to open them, run time and reach
 * their managers. SetUp creates three level assets and registers a build function for each of
 * three scenes. Open then loads one by name, which runs its build function, and steps one frame.
 * The build reads the fixture's fields at load time, so a test sets them before opening or
 * reloading a scene.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "GameInstaller.h"
#include "frontend/MenuManager.h"
#include "frontend/MenuUIManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Paths.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/prefs/PlainPrefs.h"
#include "platform/prefs/SecurePrefs.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"  // Button.h needs it first
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/AimingLine.h"
#include "player/PlayerInput.h"
#include "round/CoinManager.h"
#include "round/CoinRewardUI.h"
#include "round/EnemyManager.h"
#include "round/GameManager.h"
#include "round/LevelManager.h"
#include "round/ObjectPooling.h"
#include "round/StarManager.h"
#include "round/UIManager.h"
#include "services/AdmobBanner.h"
#include "services/AdmobInterstitial.h"
#include "services/AdmobOpenApp.h"
#include "services/AdmobRewardedVideo.h"
#include "services/GameAnalyticsManager.h"
#include "support/SavesFolder.h"

namespace test {

// A small level scene built in code: every manager of a level, a HUD with its
// labels and panels, a menu overlay, and `enemies` children under "AllEnemy".
// Saves go to a fresh data folder per test. For what the managers do in a
// scene (panels, labels, stores, timings); the rules of a round itself are
// held on the Round alone (RoundTest.cpp).
struct RoundFixture : ::testing::Test {
  // Declared ahead of the engine so that the data folder exists first and, as members are
  // destroyed in reverse order, goes last. The test's name in the folder name keeps tests apart.
  SavesFolder saves{"round-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())};
  // Refers into saves, so it must stay declared after it.
  const std::filesystem::path& dataDir = saves.path();
  bs::Engine engine;
  // Level n sits at index n - 1: a test that changes Level 2 edits assets[1].
  std::vector<KX::Level> assets;
  int enemies = 2;
  // Runs at the end of every build of a level scene, reloads included.
  std::function<void(bs::Scene&, KX::UIManager&)> decorate;
  // The installer in each scene points at this one template, so it is a member with a fixed
  // address and not a local of the build function.
  bs::CodeTemplate menuTemplate{"Menu Manager", [](bs::Scene& s, bs::Transform* parent) -> bs::GameObject& {
                                  auto& o = s.CreateObject("Menu Manager", parent);
                                  o.AddComponent<KX::MenuManager>();
                                  return o;
                                }};

  void SetUp() override {
    // Analytics is static and shared by the tests of a process, so a provider set by an earlier
    // one is dropped first.
    bs::Analytics::SetProvider(nullptr);
    for (int n : {1, 2, 3}) {
      KX::Level level;
      level.name = "Level " + std::to_string(n);
      // Star ratings depend on this budget: with 10 bullets, six misses give an accuracy of 40 and
      // two stars.
      level.playerSettings.bulletQuantity = 10;
      assets.push_back(level);
    }
    // The order counts, because scenes are also loaded by index: going on from Level 1 loads scene
    // 1, which is Level 2.
    for (int n : {1, 2, 3}) AddLevelScene("Level " + std::to_string(n));
  }
  static bs::Text* Label(bs::Scene& s, const std::string& name, bs::Transform* parent) {
    return &s.CreateObject(name, parent).AddComponent<bs::Text>();
  }

  void AddLevelScene(const std::string& name) {
    // Captures the fixture itself, not copies of its fields, so the fixture must outlive every
    // load.
    engine.scenes().AddScene(name, [this](bs::Scene& s, std::string&) {
      s.CreateObject("Analytics").AddComponent<KX::GameAnalyticsManager>();
      s.CreateObject("GameInstaller").AddComponent<KX::GameInstaller>()._menuManagerTemplate = &menuTemplate;
      s.CreateObject("GameManager").AddComponent<KX::GameManager>();
      s.CreateObject("LevelManager").AddComponent<KX::LevelManager>().SetLevelAssets(assets);
      s.CreateObject("EnemyManager").AddComponent<KX::EnemyManager>();
      s.CreateObject("StarManager").AddComponent<KX::StarManager>();
      s.CreateObject("CoinManager").AddComponent<KX::CoinManager>();
      auto& pool = s.CreateObject("ObjectPooling");
      pool.AddComponent<KX::ObjectPooling>();
      s.CreateObject("Aim Line").AddComponent<KX::AimingLine>();
      s.CreateObject("Player").AddComponent<KX::PlayerInput>();
      auto& ads = s.CreateObject("Ads");
      ads.AddComponent<KX::AdmobBanner>();
      ads.AddComponent<KX::AdmobInterstitial>();
      ads.AddComponent<KX::AdmobOpenApp>();
      ads.AddComponent<KX::AdmobRewardedVideo>();

      auto& canvas = s.CreateObject("Canvas");
      auto& hud = s.CreateObject("HUD", &canvas.transform());
      auto& ui = hud.AddComponent<KX::UIManager>();
      // These references point at objects of the scene being built, so they hold only until that
      // scene is replaced.
      ui._gameUI = &s.CreateObject("Game UI", &hud.transform());
      ui._bulletTxt = Label(s, "Bullets", &ui._gameUI->transform());
      ui._leveNumberInGameTXT = Label(s, "Level Label", &ui._gameUI->transform());
      ui._winPanel = &s.CreateObject("Win Panel", &hud.transform());
      ui._leveNumberCompleteTXT = Label(s, "Complete", &ui._winPanel->transform());
      ui._totalCoinWinPanelTxt = Label(s, "Balance", &ui._winPanel->transform());
      ui._gainedCoinsTxt = Label(s, "Gained", &ui._winPanel->transform());
      ui._missesTxt = Label(s, "Misses", &ui._winPanel->transform());
      // The index is the order in which earned stars pop in. Each needs an Image because an
      // unearned star is coloured black through it.
      for (int i = 0; i < 3; ++i) {
        auto& star = s.CreateObject("Star " + std::to_string(i), &ui._winPanel->transform());
        star.AddComponent<bs::Image>();
        star.SetActive(false);
        ui._star.push_back(&star);
      }
      ui._gameOverPanel = &s.CreateObject("Game Over Panel", &hud.transform());
      ui._nAvailableAds = &s.CreateObject("No Ads Panel", &hud.transform());
      ui._nAvailableAds->SetActive(false);
      ui._skipButton = &s.CreateObject("Skip Button", &ui._gameOverPanel->transform());
      ui._endingPanel = &s.CreateObject("Ending Panel", &hud.transform());

      // No coin template is set here; a test that wants to see coins fly supplies its own.
      auto& coinUI = s.CreateObject("Coin Reward").AddComponent<KX::CoinRewardUI>();
      coinUI.startPoint = &s.CreateObject("Coin Start", &ui._winPanel->transform());
      coinUI.endPoint = &s.CreateObject("Coin End", &ui._winPanel->transform());

      auto& menu = s.CreateObject("Menu", &canvas.transform());
      auto& menuUI = menu.AddComponent<KX::MenuUIManager>();
      menuUI._menuUIParent = &menu;
      menuUI._levelNumberTxt = Label(s, "Menu Level", &menu.transform());
      menuUI._coinMenuQty = Label(s, "Menu Coins", &menu.transform());
      menuUI._startButton = &s.CreateObject("Start Button", &menu.transform()).AddComponent<bs::Button>();

      auto& all = s.CreateObject("AllEnemy");
      // These are bare objects without an enemy component, there to be counted: enemies = 3 gives
      // a roster of 3. Numbering starts at 0, and tests look up Enemy 0 by name.
      for (int i = 0; i < enemies; ++i) s.CreateObject("Enemy " + std::to_string(i), &all.transform());
      // Comes last so that the hook finds the HUD's fields filled and can add to them. The check
      // is needed because calling an empty std::function throws.
      if (decorate) decorate(s, ui);
      return true;
    });
  }

  void Open(const std::string& name) {
    // A failed ASSERT leaves only this helper: the frame is skipped, but the calling test carries
    // on.
    ASSERT_TRUE(engine.scenes().LoadNow(name));
    // One frame is enough for the first labels, but not for the HUD's delayed set-up; tests that
    // need that run about another second.
    engine.RunFrame(1 / 60.f);
  }
  void Seconds(double s) { engine.RunFor(s); }

  // Searches the active scene, inactive objects included, so components on closed panels are found
  // too. The scene must hold a T, since the result is dereferenced.
  template <class T>
  T& Find() {
    T* found = bs::SceneManager::GetActiveScene().FindObjectOfType<T>(true);
    EXPECT_NE(found, nullptr);
    return *found;
  }
  // Looked up afresh on each call because a reload builds a new HUD; a reference kept from before
  // would belong to the old scene.
  KX::UIManager& Hud() { return Find<KX::UIManager>(); }
  // Returns the ids in the order they were recorded, across scene reloads, and expects an id in
  // every line.
  std::vector<std::string> AnalyticsIds() {
    std::vector<std::string> ids;
    for (auto& line : bs::Analytics::Local()->lines()) {
      auto at = line.find("\"id\":\"");
      // The searched key is 6 characters long, so the value starts at at + 6 and runs to the next
      // quote. In {"id":"Level 2"} at is 1, the value starts at 7 and the closing quote is at 14,
      // so the length is 14 - 1 - 6 = 7.
      ids.push_back(line.substr(at + 6, line.find('"', at + 6) - at - 6));
    }
    return ids;
  }
};

}  // namespace test
