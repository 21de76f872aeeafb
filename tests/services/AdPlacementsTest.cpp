/*
 * Runs the ad placements of real level scenes against the local ad provider and checks what a
 * player or a log reader would notice: log lines, the open ad screen, the played counter, coins
 * and the time scale. A typical test opens a level, waits for its loads, starts a log capture,
 * asks a placement or the game manager for an ad, and closes it once the countdown is over. The
 * provider and the preferences are reached through static calls and so are shared by the tests,
 * which is why the provider is reset before and after each one. Where the capture starts matters,
 * since the counted lines are those logged after it. The last test stands apart and reads the
 * shipped ad settings from disk.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/services/Ads.h"
#include "platform/services/LocalAds.h"
#include "round/RoundFixture.h"
#include "services/AdScreens.h"

using bs::LogLevel;
using bs::ads::AdFill;
using bs::ads::LocalAds;

namespace {

// Counts entries whose whole text is equal, not those that merely contain it. Lines with a
// changing tail, such as a response id, need a comparison of their beginning instead.
int Lines(const bs::LogCapture& log, LogLevel level, std::string_view text) {
  int n = 0;
  for (const auto& e : log.entries()) n += e.level == level && e.text == text;
  return n;
}

// The round fixture's level scenes with the local provider running and the
// ad screens in place (without art: the screens' logic only).
struct AdPlacementsTest : test::RoundFixture {
  void SetUp() override {
    LocalAds::Get().Reset();
    bs::ads::AdSettings settings;
    // These two lengths set the waits used below: 1.1 seconds gets past the close countdown of an
    // ordinary ad, and 2.1 seconds gets past the whole rewarded video.
    settings.closeButtonSeconds = 1;
    settings.videoSeconds = 2;
    LocalAds::Get().SetSettings(settings);
    engine.AddSystem(LocalAds::Get());
    decorate = [](bs::Scene& s, KX::UIManager&) { s.CreateObject("Ad Screens").AddComponent<KX::AdScreens>(); };
    RoundFixture::SetUp();
  }
  void TearDown() override { LocalAds::Get().Reset(); }

  // Opens a level and lets its placements load.
  void OpenLoaded(const std::string& name) {
    Open(name);
    // Tests that need an ad which has not finished loading call Open alone and skip this wait.
    Seconds(0.6);
  }
  KX::AdScreens& Screens() { return Find<KX::AdScreens>(); }
  // Waits out the close countdown (on the frame clock: game time stands still) and closes.
  void CloseAfter(double seconds) {
    Seconds(seconds);
    Screens().CloseAd();
    // Callers look at the result only after one frame has followed the close. A test that needs
    // more, such as the one that changes level, runs further frames itself.
    engine.RunFrame(1 / 60.f);
  }
  int SavedPlayedCounter() {
    // Restart drops values that were set but not saved, so the read gives what the next launch
    // would find. It also replaces the values in memory, so a test that wants the unsaved value
    // must read it before calling this.
    bs::PlainPrefs::Restart();
    return bs::PlainPrefs::GetInt("PlayedCounter");
  }
};

TEST_F(AdPlacementsTest, EveryLoadSaysHowItEndedInTheWordsOfItsPlacement) {
  struct Case {
    AdFill fill;
    std::vector<std::pair<LogLevel, std::string>> lines;  // the beginnings of the lines after the starts
  };
  const Case cases[] = {
      {AdFill::Fill,
       {{LogLevel::Log, "Interstitial ad loaded with response : { Response ID: interstitial-"},
        {LogLevel::Log, "App open ad loaded with response: { Response ID: app-open-"},
        {LogLevel::Log, "Rewarded ad loaded with response : { Response ID: rewarded-"}}},
      {AdFill::NoFill,
       {{LogLevel::Error, "interstitial ad failed to load an ad with error : Code: 3, Message: No fill."},
        {LogLevel::Error, "App open ad failed to load an ad with error: Code: 3, Message: No fill."},
        {LogLevel::Error, "Rewarded ad failed to load an ad with error : Code: 3, Message: No fill."}}},
  };
  for (const Case& c : cases) {
    // The fill is chosen and the capture started before the level opens, because the placements
    // ask for their ads as part of the opening.
    LocalAds::Get().OverrideFill(c.fill);
    bs::LogCapture log;
    OpenLoaded(c.fill == AdFill::Fill ? "Level 1" : "Level 2");
    for (const char* start : {"Creating banner view", "Loading banner ad.", "Loading the interstitial ad.",
                              "Loading the app open ad.", "Loading the rewarded ad."})
      EXPECT_EQ(Lines(log, LogLevel::Log, start), 1) << start;
    for (const auto& [level, text] : c.lines) {
      bool found = false;
      // rfind with position 0 can match only at the start of the text, which makes this a prefix
      // test. The ids that follow the prefix are left unchecked.
      for (const auto& e : log.entries()) found |= e.level == level && e.text.rfind(text, 0) == 0;
      EXPECT_TRUE(found) << text;
    }
  }
}

TEST_F(AdPlacementsTest, TheInterstitialAskedForBeforeItLoadedIsOneErrorAndLeavesTheCounter) {
  // Open without the loading wait leaves the interstitial not ready. The total of one error
  // together with one matching line shows that the refusal logs nothing else at that level.
  Open("Level 1");
  bs::PlainPrefs::SetInt("PlayedCounter", 4);
  bs::LogCapture log;
  Find<KX::AdmobInterstitial>().ShowInterstitialAd();
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_EQ(Lines(log, LogLevel::Error, "Interstitial ad is not ready yet."), 1);
  EXPECT_EQ(bs::PlainPrefs::GetInt("PlayedCounter"), 4);
  EXPECT_FALSE(Screens().showing());
}

TEST_F(AdPlacementsTest, ALoadedInterstitialShowsOnceResetsTheCounterAndPausesTheRound) {
  OpenLoaded("Level 1");
  bs::PlainPrefs::SetInt("PlayedCounter", 4);
  // A scale other than 1 tells the two possible behaviours apart: an ad that simply set the scale
  // to 1 on closing would fail the check further down.
  bs::Time::SetTimeScale(0.5f);
  bs::LogCapture log;
  Find<KX::AdmobInterstitial>().ShowInterstitialAd();
  EXPECT_EQ(Lines(log, LogLevel::Log, "Showing interstitial ad."), 1);
  EXPECT_EQ(SavedPlayedCounter(), 0);
  ASSERT_TRUE(Screens().open());
  const double gameTime = bs::Time::GameTime();
  // Half of the one-second countdown passes, so the first close is ignored. The further 0.6
  // seconds bring the total to 1.1, and the second close works.
  Seconds(0.5);
  Screens().CloseAd();  // the close button is not there yet
  EXPECT_TRUE(Screens().open());
  EXPECT_EQ(bs::Time::GameTime(), gameTime);  // the round stands still beneath
  CloseAfter(0.6);
  EXPECT_FALSE(Screens().showing());
  EXPECT_EQ(bs::Time::TimeScale(), 0.5f);              // given back as it was
  Find<KX::AdmobInterstitial>().ShowInterstitialAd();  // spent, and never reloaded in the scene
  EXPECT_EQ(Lines(log, LogLevel::Error, "Interstitial ad is not ready yet."), 1);
}

TEST_F(AdPlacementsTest, AnAppOpenShowSetsTheCounterToZeroSavedAndAgainOnClose) {
  OpenLoaded("Level 1");
  bs::PlainPrefs::SetInt("PlayedCounter", 3);
  bs::LogCapture log;
  Find<KX::AdmobOpenApp>().ShowAppOpenAd();
  EXPECT_EQ(SavedPlayedCounter(), 0);
  // The opened, impression and paid lines are looked for only after a frame has run. The counter,
  // by contrast, is already saved as 0 when the show call returns.
  engine.RunFrame(1 / 60.f);
  EXPECT_EQ(Lines(log, LogLevel::Log, "App open ad full screen content opened."), 1);
  EXPECT_EQ(Lines(log, LogLevel::Log, "App open ad recorded an impression."), 1);
  EXPECT_EQ(Lines(log, LogLevel::Log, "App open ad paid 0 USD."), 1);
  Screens().ClickAd();
  bs::PlainPrefs::SetInt("PlayedCounter", 2);  // as a restart beneath it would
  bs::PlainPrefs::Save();
  CloseAfter(1.1);
  EXPECT_EQ(Lines(log, LogLevel::Log, "App open ad was clicked."), 1);
  EXPECT_EQ(Lines(log, LogLevel::Log, "App open ad full screen content closed."), 1);
  // Memory is read first on purpose. SavedPlayedCounter restarts the preferences, which would
  // replace this 0 with the saved 2.
  EXPECT_EQ(bs::PlainPrefs::GetInt("PlayedCounter"), 0);
  EXPECT_EQ(SavedPlayedCounter(), 2);  // the close does not save
}

// One full-screen ad at a time: an ad asked for while another is up fails
// with its error line, and the one up stays until it is closed.
TEST_F(AdPlacementsTest, AnAdAskedForWhileAnotherIsUpFailsAndTheFirstStays) {
  OpenLoaded("Level 1");
  bs::LogCapture log;
  Find<KX::AdmobInterstitial>().ShowInterstitialAd();
  ASSERT_TRUE(Screens().open());
  Find<KX::AdmobOpenApp>().ShowAppOpenAd();
  engine.RunFrame(1 / 60.f);
  EXPECT_EQ(Lines(log, LogLevel::Error,
                  "App open ad failed to open full screen content with error: Code: 1, Message: The ad cannot be "
                  "shown: no ad screen is open."),
            1);
  EXPECT_EQ(Lines(log, LogLevel::Log, "App open ad full screen content opened."), 0);
  EXPECT_TRUE(Screens().open());
  CloseAfter(1.1);
  EXPECT_FALSE(Screens().showing());
}

TEST_F(AdPlacementsTest, AnAppOpenShowWithNothingLoadedIsSilent) {
  LocalAds::Get().OverrideFill(AdFill::NoFill);
  OpenLoaded("Level 1");
  bs::PlainPrefs::SetInt("PlayedCounter", 3);
  bs::LogCapture log;
  Find<KX::AdmobOpenApp>().ShowAppOpenAd();
  // Unlike the interstitial, which logs an error when it is not ready, this placement writes no
  // line at all and leaves the counter at 3.
  EXPECT_TRUE(log.entries().empty());
  EXPECT_EQ(bs::PlainPrefs::GetInt("PlayedCounter"), 3);
}

TEST_F(AdPlacementsTest, AnAppOpenAdPastItsExpiryIsNotShownAndANewOneLoads) {
  OpenLoaded("Level 1");
  auto& openApp = Find<KX::AdmobOpenApp>();
  // The ad is loaded but its expiry is moved one second into the past, so the show call must turn
  // it down, keep the counter and start a new load.
  openApp._expireTime = bs::Time::UnscaledTime() - 1;
  bs::PlainPrefs::SetInt("PlayedCounter", 3);
  bs::LogCapture log;
  openApp.ShowAppOpenAd();
  EXPECT_FALSE(Screens().showing());
  EXPECT_EQ(bs::PlainPrefs::GetInt("PlayedCounter"), 3);
  EXPECT_EQ(Lines(log, LogLevel::Log, "Loading the app open ad."), 1);
  Seconds(0.6);
  EXPECT_TRUE(openApp.ready());
  // A fresh ad lasts four hours, 14400 seconds from its load. The tolerance of one second covers
  // the time between that load and this check, which is at most the 0.6 seconds waited.
  EXPECT_NEAR(openApp._expireTime, bs::Time::UnscaledTime() + 4 * 3600, 1);
}

TEST_F(AdPlacementsTest, AFailureRaisedWhileAskingForALoadIsCaughtEverywhere) {
  Open("Level 1");
  bs::LogCapture log;
  auto& s = bs::SceneManager::GetActiveScene();
  auto& ads = s.CreateObject("Ads without units");
  ads.AddComponent<KX::AdmobBanner>()._adUnitId = "";
  ads.AddComponent<KX::AdmobInterstitial>()._adUnitId = "";
  ads.AddComponent<KX::AdmobOpenApp>()._adUnitId = "";
  ads.AddComponent<KX::AdmobRewardedVideo>()._adUnitId = "";
  // The level was opened without the loading wait, so its own placements load during these frames
  // too. The single error counted below therefore covers them as well as the four added here.
  EXPECT_NO_THROW(Seconds(0.6));
  // The app-open placement's would reach its caller, a scene's start: it is told instead.
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "App open ad failed to load an ad with error: an ad unit id is needed"));
}

TEST_F(AdPlacementsTest, TheCoinRewardPaysItsSubscribersOnceThenANewVideoLoads) {
  OpenLoaded("Level 1");
  int rewards = 0;
  struct Listener : bs::Component {
    int* count = nullptr;
    // The event is static and outlives the scene, so the listener leaves it again when disabled;
    // otherwise the event would keep a pointer to a component that is gone.
    void OnEnable() override { KX::AdmobRewardedVideo::OnRewarded.Subscribe<&Listener::Paid>(this); }
    void OnDisable() override { KX::AdmobRewardedVideo::OnRewarded.Unsubscribe<&Listener::Paid>(this); }
    void Paid() { ++*count; }
  };
  auto& listener = bs::SceneManager::GetActiveScene().CreateObject("Listener").AddComponent<Listener>();
  // Paid writes through this pointer, so it has to be set before any reward can arrive.
  listener.count = &rewards;
  Find<KX::CoinManager>()._currentLevelCoin = 5;
  const int before = bs::SecurePrefs::GetInt("Coin");
  bs::LogCapture log;
  auto& video = Find<KX::AdmobRewardedVideo>();
  Find<KX::GameManager>().WatchAdsForCoin();
  EXPECT_EQ(Lines(log, LogLevel::Log, "clicked"), 1);
  ASSERT_TRUE(Screens().open());
  CloseAfter(2.1);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(bs::SecurePrefs::GetInt("Coin"), before + 10);  // twice the round's coins
  // The capture began after the level's own load, so this one line is the reload that follows the
  // payment. The new video is not ready at once, only after the next wait.
  EXPECT_EQ(Lines(log, LogLevel::Log, "Loading the rewarded ad."), 1);
  EXPECT_FALSE(video.ready());
  Seconds(0.6);
  EXPECT_TRUE(video.ready());
  EXPECT_EQ(rewards, 1);
}

TEST_F(AdPlacementsTest, AVideoClosedEarlyPaysNothingAndTheNextRequestShowsThePanelAndReloads) {
  OpenLoaded("Level 1");
  const int before = bs::SecurePrefs::GetInt("Coin");
  Find<KX::CoinManager>()._currentLevelCoin = 5;
  bs::LogCapture log;
  Find<KX::GameManager>().WatchAdsForCoin();
  CloseAfter(1.0);  // of a two-second video
  Seconds(0.1);
  EXPECT_EQ(bs::SecurePrefs::GetInt("Coin"), before);
  EXPECT_FALSE(Hud()._nAvailableAds->activeSelf());
  // Closing early uses up the video without starting another load. Only the next request, finding
  // nothing ready, shows the panel and asks for a new one, which takes this count from 0 to 1.
  EXPECT_EQ(Lines(log, LogLevel::Log, "Loading the rewarded ad."), 0);
  Find<KX::GameManager>().WatchAdsForCoin();
  EXPECT_TRUE(Hud()._nAvailableAds->activeSelf());
  EXPECT_FALSE(Screens().showing());
  EXPECT_EQ(Lines(log, LogLevel::Log, "Loading the rewarded ad."), 1);
}

TEST_F(AdPlacementsTest, WithNoFillEveryPressShowsTheNoAdsPanelAndStartsALoad) {
  LocalAds::Get().OverrideFill(AdFill::NoFill);
  OpenLoaded("Level 1");
  bs::LogCapture log;
  for (int press = 1; press <= 3; ++press) {
    // Hidden by hand before each press, so that every press has to show the panel itself and
    // cannot pass on the state left by the one before.
    Hud()._nAvailableAds->SetActive(false);
    Find<KX::GameManager>().WatchAdsForCoin();
    EXPECT_TRUE(Hud()._nAvailableAds->activeSelf());
    EXPECT_EQ(Lines(log, LogLevel::Log, "Loading the rewarded ad."), press);
    // Lets this load fail before the next press. Loads and failures then rise together, 1, 2 and
    // 3, with the level's own failed load left out because it came before the capture.
    Seconds(0.6);
    EXPECT_EQ(Lines(log, LogLevel::Error, "Rewarded ad failed to load an ad with error : Code: 3, Message: No fill."),
              press);
  }
  EXPECT_FALSE(Screens().showing());
}

TEST_F(AdPlacementsTest, TheSkipRewardOpensTheNextLevelAndAfterTheLastTheFirst) {
  for (auto [from, to] : {std::pair{"Level 2", "Level 3"}, std::pair{"Level 3", "Level 1"}}) {
    OpenLoaded(from);
    bs::LogCapture log;
    Find<KX::GameManager>().SkipScene();
    ASSERT_TRUE(Screens().open()) << from;
    CloseAfter(2.1);
    engine.RunFrame(1 / 60.f);
    EXPECT_EQ(bs::SceneManager::GetActiveScene().name(), to);
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << from;
    EXPECT_EQ(bs::Time::TimeScale(), 1.0f);
  }
}

TEST_F(AdPlacementsTest, AHundredLevelLoadsHoldOneBannerAndOneAdOfEachKind) {
  for (int i = 0; i < 100; ++i) OpenLoaded(i % 2 ? "Level 1" : "Level 2");
  EXPECT_EQ(bs::ads::BannerView::LiveCount(), 1);
  // The three are the interstitial, the app-open ad and the rewarded video of the level now open.
  // If scenes did not release their ads on leaving, a hundred loads would leave about three
  // hundred.
  EXPECT_EQ(bs::ads::FullScreenAd::LiveCount(), 3);
  EXPECT_TRUE(Find<KX::AdmobBanner>().bannerView()->showing());
  EXPECT_EQ(LocalAds::Get().pendingCount(), 0u);
}

TEST_F(AdPlacementsTest, AnAdAskedForWhileThePlayerAimsWaitsForTheRoundToSettle) {
  OpenLoaded("Level 1");
  auto& input = Find<KX::PlayerInput>();
  input._isTouching = true;
  bs::LogCapture log;
  Find<KX::AdmobOpenApp>().ShowAppOpenAd();
  Seconds(0.5);
  // showing() is already true for an ad that has been accepted and is waiting, while open() turns
  // true only once it covers the screen. During the wait the round runs on at scale 1; the pause
  // and the opened line come with the opening, within two frames of the finger lifting.
  EXPECT_TRUE(Screens().showing());
  EXPECT_FALSE(Screens().open());
  EXPECT_EQ(bs::Time::TimeScale(), 1.0f);
  EXPECT_EQ(Lines(log, LogLevel::Log, "App open ad full screen content opened."), 0);
  input._isTouching = false;
  engine.RunFrames(2);
  EXPECT_TRUE(Screens().open());
  EXPECT_EQ(bs::Time::TimeScale(), 0.0f);
  EXPECT_EQ(Lines(log, LogLevel::Log, "App open ad full screen content opened."), 1);
}

}  // namespace

namespace {

TEST(ShippedAdSettings, AreReadWithoutComplaintAndEveryHouseAdHasItsPicture) {
  // Started before the read so that errors logged while reading the settings are counted.
  bs::LogCapture log;
  const auto settings = bs::ads::AdSettings::Read(std::string(BANKSHOT_CONTENT_DIR) + "/config/ads.json");
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  EXPECT_EQ(settings.fill, AdFill::Fill);
  // Stops the test here when the list is empty, since the loop below would then pass without
  // checking a single picture.
  ASSERT_FALSE(settings.houseAds.empty());
  // The id of a house ad doubles as its file name, so renaming either the id or the picture alone
  // breaks the pair.
  for (const auto& ad : settings.houseAds)
    EXPECT_TRUE(std::filesystem::exists(std::string(BANKSHOT_CONTENT_DIR) + "/art/ads/" + ad.id + ".svg")) << ad.id;
}

}  // namespace
