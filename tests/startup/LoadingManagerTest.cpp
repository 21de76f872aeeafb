#include "startup/LoadingManager.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/core/Paths.h"
#include "platform/core/SceneManager.h"
#include "platform/prefs/PlainPrefs.h"
#include "platform/ui/Text.h"
#include "startup/LoadingInstaller.h"
#include "startup/LoadingUIManager.h"

namespace {

struct LoadingManagerTest : ::testing::Test {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "bankshot-loading";
  bs::Engine engine;

  void SetUp() override {
    std::filesystem::remove_all(dir);
    bs::Paths::SetDataDir(dir);
    bs::PlainPrefs::Restart();
    engine.scenes().AddScene("Loading", [](bs::Scene& s, std::string&) {
      auto& startup = s.CreateObject("Start-up");
      startup.AddComponent<KX::LoadingInstaller>();
      auto& ui = startup.AddComponent<KX::LoadingUIManager>();
      ui._loadingText = &s.CreateObject("Status").AddComponent<bs::Text>();
      startup.AddComponent<KX::LoadingManager>()._bg = &s.CreateObject("Background");
      return true;
    });
    for (std::string name : {"Level 1", "Level 2", "Level 12"})
      engine.scenes().AddScene(name, [](bs::Scene&, std::string&) { return true; });
  }
  void TearDown() override {
    bs::PlainPrefs::Restart();
    bs::Paths::SetDataDir({});
    std::filesystem::remove_all(dir);
  }
};

TEST_F(LoadingManagerTest, OpensTheSavedLevelOrLevelOne) {
  struct Case {
    std::optional<int> stored;
    const char* scene;
    const char* status;
  };
  for (Case c : {Case{std::nullopt, "Level 1", "Loading Level 0"}, Case{1, "Level 1", "Loading Level 1"},
                 Case{0, "Level 1", "Loading Level 0"}, Case{-4, "Level 1", "Loading Level -4"},
                 Case{2, "Level 2", "Loading Level 2"}, Case{12, "Level 12", "Loading Level 12"}}) {
    bs::PlainPrefs::Restart();
    std::filesystem::remove_all(dir);
    if (c.stored) bs::PlainPrefs::SetInt("CurrentLevelIndex", *c.stored);
    ASSERT_TRUE(engine.scenes().LoadNow("Loading"));
    auto* status = bs::GameObject::Find("Status")->GetComponent<bs::Text>();
    EXPECT_EQ(status->text, "Loading...");
    engine.RunFor(0.45);
    EXPECT_EQ(bs::SceneManager::GetActiveScene().name(), "Loading");
    for (int i = 0; i < 10 && status->text == "Loading..."; ++i) engine.RunFrame(1 / 60.f);
    EXPECT_EQ(status->text, c.status);
    EXPECT_EQ(bs::GameObject::Find("Background"), nullptr);  // gone when the load begins
    engine.RunFrames(5);
    EXPECT_EQ(bs::SceneManager::GetActiveScene().name(), c.scene);
  }
}

}  // namespace
