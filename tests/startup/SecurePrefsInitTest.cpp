/*
 * Loads a scene holding SecurePrefsInit and checks that the secure store is then set up, keeps a
 * value across a restart and leaves neither password nor salt in the log. The static store is
 * restarted first, so that a set-up left by an earlier test can't pass for the component's.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/prefs/SecurePrefs.h"
#include "platform/prefs/SecurePrefsConfig.h"
#include "startup/SecurePrefsInit.h"
#include "support/SavesFolder.h"

namespace {

TEST(SecurePrefsInitTest, TheLoadingSceneSetsTheSecureStoreUpFromTheSettingsWithoutLoggingThem) {
  test::SavesFolder saves{"secure-init"};
  bs::SecurePrefs::Restart();  // not set up, as at launch
  bs::Engine engine;
  engine.scenes().AddScene("Loading", [](bs::Scene& s, std::string&) {
    s.CreateObject("Start-up").AddComponent<SecurePrefsInit>();
    return true;
  });
  // Captures from before the load, so lines written during the set-up are searched too.
  bs::LogCapture log;
  ASSERT_TRUE(engine.scenes().LoadNow("Loading"));
  EXPECT_TRUE(bs::SecurePrefs::IsSetUp());
  bs::SecurePrefs::SetInt("Coin", 12);
  EXPECT_TRUE(bs::SecurePrefs::Save());

  // Kept with the settings' key: a new run that sets up the same way reads it back.
  bs::SecurePrefs::Restart();
  const auto config = bs::SecurePrefsConfig::Load();
  ASSERT_TRUE(config);
  bs::SecurePrefs::Setup(config->password, config->salt);
  EXPECT_EQ(bs::SecurePrefs::GetInt("Coin"), 12);
  for (const bs::LogEntry& line : log.entries()) {
    EXPECT_EQ(line.text.find(config->password), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find(config->salt), std::string::npos) << line.text;
  }
}

}  // namespace
