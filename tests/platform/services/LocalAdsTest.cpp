/*
 * Drives the local ad service through loading, showing and closing ads, with a fake screen in
 * place of the game's own. A load is answered on a worker thread, and its callback is delivered on
 * the main thread in a later frame, so the tests run the engine before they look at a result.
 * Showing an ad passes a presentation to the display, whose callbacks lead back to the ad's events
 * and reward at the next frame. The service and the registered display are shared by the whole
 * process, so the fixture resets them around each test. A second fixture checks how the settings
 * file is read.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/services/Ads.h"
#include "platform/services/LocalAds.h"

using bs::ads::AdFill;
using bs::ads::AdFormat;
using bs::ads::LocalAds;
using ::testing::ElementsAre;

namespace {

// Stands in for the game's ad screens: keeps what it is asked to show.
struct FakeDisplay : bs::ads::AdDisplay {
  std::optional<bs::ads::Presentation> shown;
  std::vector<std::string> banners;
  bool Present(bs::ads::Presentation p) override {
    // One ad can be open at a time; a second is turned down until Close has emptied the slot.
    if (shown) return false;
    shown = std::move(p);
    // The presentation has been moved out of p by now, so the callback must be called on the
    // stored one.
    shown->opened();
    return true;
  }
  void ShowBanner(std::uint64_t id, const bs::ads::HouseAd& ad) override {
    banners.push_back("show " + std::to_string(id) + " " + ad.id);
  }
  void HideBanner(std::uint64_t id) override { banners.push_back("hide " + std::to_string(id)); }
  void Close(bool playedToEnd) {
    // The slot is emptied before the callback runs, so the display is already free for another ad
    // inside it. The local copy keeps the callback alive meanwhile. An ad must be open when this
    // is called.
    auto p = std::move(*shown);
    shown.reset();
    p.closed(playedToEnd);
  }
};

struct LocalAdsTest : ::testing::Test {
  bs::Engine engine;
  FakeDisplay display;

  void SetUp() override {
    // The service outlives each test, so loads and overrides left by an earlier one are cleared
    // before the new settings go in.
    LocalAds::Get().Reset();
    bs::ads::AdSettings settings;
    settings.houseAds = {{"shop", "A finer stone", "Coins buy it.", "SEE"}, {"levels", "More", "Levels.", "PLAY"}};
    LocalAds::Get().SetSettings(settings);
    engine.AddSystem(LocalAds::Get());
    bs::ads::MobileAds::SetDisplay(&display);
  }
  void TearDown() override {
    // The service holds a pointer to the fixture's display, which is destroyed right after this.
    bs::ads::MobileAds::ClearDisplay(&display);
    LocalAds::Get().Reset();
  }
  void Frame() { engine.RunFrame(1 / 60.f); }

  std::shared_ptr<bs::ads::InterstitialAd> LoadInterstitial() {
    std::shared_ptr<bs::ads::InterstitialAd> held;
    // The callback writes to a local by reference. That works because the engine runs past the
    // default load delay of 0.5 s before this function returns.
    bs::ads::InterstitialAd::Load("unit", {}, [&](auto ad, auto) { held = ad; });
    engine.RunFor(0.5);
    return held;
  }
};

TEST_F(LocalAdsTest, ALoadIsAnsweredOnAWorkerAndDeliveredOnTheMainThreadAtTheFirstFrameAtItsMoment) {
  const auto main = std::this_thread::get_id();
  std::thread::id deliveredOn;
  std::shared_ptr<bs::ads::RewardedAd> held;
  int frameDelivered = -1;
  bs::ads::RewardedAd::Load("unit", {}, [&](auto ad, auto error) {
    deliveredOn = std::this_thread::get_id();
    frameDelivered = static_cast<int>(bs::Time::FrameCount());
    EXPECT_FALSE(error);
    held = ad;
  });
  EXPECT_EQ(held, nullptr);  // never inside the call
  // At 1/60 s a frame, 29 frames make about 0.483 s, just short of the delay; the thirtieth
  // reaches 0.5 s.
  engine.RunFrames(29);
  EXPECT_EQ(held, nullptr);
  Frame();  // 30 frames of 1/60 s: the half second is reached
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(frameDelivered, 30);
  EXPECT_EQ(deliveredOn, main);
  EXPECT_EQ(held->GetResponseInfo().houseAd, "shop");
  EXPECT_THAT(held->GetResponseInfo().ToString(), ::testing::HasSubstr("rewarded-1"));
}

TEST_F(LocalAdsTest, TheWorkerThatAnswersIsNotTheMainThread) {
  std::thread::id answeredOn;
  // This goes one level below the ad classes, since the raw answer is what records the thread it
  // was made on.
  LocalAds::Get().Request(AdFormat::Interstitial, "unit", [&](bs::ads::LoadAnswer a) { answeredOn = a.answeredOn; });
  engine.RunFor(0.5);
  // A default thread id stands for no thread, so this shows that an answer really came. Without it
  // the next check would pass even if nothing had been delivered.
  EXPECT_NE(answeredOn, std::thread::id{});
  EXPECT_NE(answeredOn, std::this_thread::get_id());
}

TEST_F(LocalAdsTest, EachFillEndsALoadItsWay) {
  struct Case {
    AdFill fill;
    bool filled;
    std::string error;
  };
  for (const Case& c : {Case{AdFill::Fill, true, ""}, Case{AdFill::NoFill, false, "Code: 3, Message: No fill."},
                        Case{AdFill::Error, false, "Code: 0, Message: Internal error"}}) {
    // The override holds until the next one replaces it, so each case sets its own.
    LocalAds::Get().OverrideFill(c.fill);
    std::shared_ptr<bs::ads::AppOpenAd> held;
    std::optional<bs::ads::AdError> error;
    bs::ads::AppOpenAd::Load("unit", {}, [&](auto ad, auto e) {
      held = ad;
      error = e;
    });
    engine.RunFor(0.5);
    EXPECT_EQ(held != nullptr, c.filled);
    // Exactly one of the two arrives: an ad without an error, or an error without an ad.
    EXPECT_EQ(error.has_value(), !c.filled);
    if (error) {
      EXPECT_THAT(error->ToString(), ::testing::StartsWith(c.error));
    }
  }
}

TEST_F(LocalAdsTest, AnEmptyAdUnitIdIsRefusedAtTheCall) {
  EXPECT_THROW(bs::ads::InterstitialAd::Load("", {}, [](auto, auto) {}), std::invalid_argument);
  EXPECT_THROW(bs::ads::BannerView("", bs::ads::AdSize::Banner(), bs::ads::AdPosition::Bottom), std::invalid_argument);
  // The calls throw before anything is queued or counted, so a refused ad leaves no load to wait
  // for and no live banner.
  EXPECT_EQ(LocalAds::Get().pendingCount(), 0u);
  EXPECT_EQ(bs::ads::BannerView::LiveCount(), 0);
}

TEST_F(LocalAdsTest, AShownAdOpensItsEventsLaterAndCannotBeShownAgain) {
  auto ad = LoadInterstitial();
  ASSERT_NE(ad, nullptr);
  std::vector<std::string> events;
  ad->OnAdFullScreenContentOpened = [&] { events.push_back("opened"); };
  ad->OnAdImpressionRecorded = [&] { events.push_back("impression"); };
  ad->OnAdPaid = [&](bs::ads::AdValue v) {
    events.push_back("paid " + std::to_string(v.Value) + " " + v.CurrencyCode);
  };
  ad->OnAdClicked = [&] { events.push_back("clicked"); };
  ad->OnAdFullScreenContentClosed = [&] { events.push_back("closed"); };
  EXPECT_TRUE(ad->CanShowAd());
  // Show spends the ad and reaches the display at once, but the events wait for the next frame,
  // even though the display reports the opening inside Present.
  ad->Show();
  EXPECT_FALSE(ad->CanShowAd());
  EXPECT_TRUE(events.empty());
  ASSERT_TRUE(display.shown);
  EXPECT_EQ(display.shown->format, AdFormat::Interstitial);
  Frame();
  EXPECT_THAT(events, ElementsAre("opened", "impression", "paid 0 USD"));
  ad->Show();  // spent: nothing opens
  display.shown->clicked();
  // The click and the close are reported in the same frame interval and must still arrive in the
  // order in which they happened.
  display.Close(false);
  Frame();
  EXPECT_THAT(events, ElementsAre("opened", "impression", "paid 0 USD", "clicked", "closed"));
}

TEST_F(LocalAdsTest, AnAdWithNoScreenToOpenOnFailsToOpenAndIsSpent) {
  auto ad = LoadInterstitial();
  // The display is taken away after the load, so it is the showing that fails and not the loading.
  bs::ads::MobileAds::ClearDisplay(&display);
  std::string failure;
  ad->OnAdFullScreenContentFailed = [&](bs::ads::AdError e) { failure = e.ToString(); };
  ad->Show();
  Frame();
  EXPECT_THAT(failure, ::testing::HasSubstr("no ad screen"));
  EXPECT_FALSE(ad->CanShowAd());
}

TEST_F(LocalAdsTest, TheRewardIsEarnedOnlyByAVideoPlayedToItsEnd) {
  for (bool playedToEnd : {false, true}) {
    std::shared_ptr<bs::ads::RewardedAd> ad;
    bs::ads::RewardedAd::Load("unit", {}, [&](auto a, auto) { ad = a; });
    engine.RunFor(0.5);
    ASSERT_NE(ad, nullptr);
    int rewards = 0;
    ad->Show([&](bs::ads::Reward) { ++rewards; });
    // Closing also empties the fake display, which lets the second pass of the loop show its ad.
    display.Close(playedToEnd);
    EXPECT_EQ(rewards, 0);  // delivered at the next frame, never inside the close
    Frame();
    EXPECT_EQ(rewards, playedToEnd ? 1 : 0);
  }
}

TEST_F(LocalAdsTest, ADestroyedAdTellsNothingMore) {
  auto ad = LoadInterstitial();
  int closed = 0;
  ad->OnAdFullScreenContentClosed = [&] { ++closed; };
  ad->Show();
  // The ad is destroyed while its screen is still open, so the later close reaches an ad that must
  // stay silent.
  ad->Destroy();
  display.Close(false);
  Frame();
  EXPECT_EQ(closed, 0);
  // The count is taken after Destroy and still includes the ad; it falls by one when the last
  // reference is released.
  const int live = bs::ads::FullScreenAd::LiveCount();
  ad.reset();
  EXPECT_EQ(bs::ads::FullScreenAd::LiveCount(), live - 1);
}

TEST_F(LocalAdsTest, AnAppOpenAdOnceShownCapsTheNextAppOpenLoads) {
  bs::ads::AdSettings settings;
  // The cap runs from the showing. The first load is answered about 0.5 s after it and refused;
  // the second is requested at about 2 s and filled.
  settings.appOpenCapSeconds = 2;
  LocalAds::Get().SetSettings(settings);
  auto load = [&] {
    bool filled = false;
    bs::ads::AppOpenAd::Load("unit", {}, [&](auto ad, auto) { filled = ad != nullptr; });
    engine.RunFor(0.5);
    return filled;
  };
  std::shared_ptr<bs::ads::AppOpenAd> first;
  bs::ads::AppOpenAd::Load("unit", {}, [&](auto ad, auto) { first = ad; });
  engine.RunFor(0.5);
  ASSERT_NE(first, nullptr);
  first->Show();
  EXPECT_FALSE(load());  // within the cap
  engine.RunFor(1.5);
  EXPECT_TRUE(load());
}

TEST_F(LocalAdsTest, ABannerShowsWhenItsAdArrivesAndHidesWhenDestroyed) {
  {
    bs::ads::BannerView view("unit", bs::ads::AdSize::Banner(), bs::ads::AdPosition::Bottom);
    EXPECT_EQ(bs::ads::BannerView::LiveCount(), 1);
    view.LoadAd({});
    EXPECT_FALSE(view.showing());
    engine.RunFor(0.5);
    EXPECT_TRUE(view.showing());
  }
  EXPECT_EQ(bs::ads::BannerView::LiveCount(), 0);
  // A view gone before its ad arrives leaves nothing behind.
  auto view = std::make_unique<bs::ads::BannerView>("unit", bs::ads::AdSize::Banner(), bs::ads::AdPosition::Bottom);
  view->LoadAd({});
  // The load is still pending here, so its answer arrives for a view that no longer exists.
  view.reset();
  engine.RunFor(0.5);
  // Both entries come from the first view; the second one must add neither a show nor a hide.
  ASSERT_EQ(display.banners.size(), 2u);
  EXPECT_THAT(display.banners[0], ::testing::StartsWith("show "));
  EXPECT_THAT(display.banners[1], ::testing::StartsWith("hide "));
}

TEST_F(LocalAdsTest, InitialisingCompletesAtTheNextFrame) {
  int done = 0;
  bs::ads::MobileAds::Initialize([&](auto) { ++done; });
  EXPECT_EQ(done, 0);
  Frame();
  EXPECT_EQ(done, 1);
}

struct AdSettingsFileTest : ::testing::Test {
  // A name of its own per test and process: CTest runs the cases side by side,
  // and other builds' tests may run beside them.
  std::filesystem::path file =
      std::filesystem::temp_directory_path() /
      ("bankshot-ads-settings-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
       std::to_string(::getpid()) + ".json");
  void TearDown() override { std::filesystem::remove(file); }
  bs::ads::AdSettings Read(const std::string& text) {
    // The temporary stream closes at the end of this statement, so the whole text is on disk
    // before it is read.
    std::ofstream(file) << text;
    return bs::ads::AdSettings::Read(file);
  }
};

TEST_F(AdSettingsFileTest, AGoodFileIsReadWhole) {
  auto s = Read(R"({"fill": "nofill", "loadDelaySeconds": 0, "closeButtonSeconds": 1.5, "videoSeconds": 2,
                    "appOpenCapSeconds": 9, "houseAds": [{"id": "a", "title": "T", "body": "B", "action": "GO"}]})");
  EXPECT_EQ(s.fill, AdFill::NoFill);
  // Zero is accepted as a delay; only a negative one is refused, as the test of broken files
  // shows.
  EXPECT_EQ(s.loadDelaySeconds, 0);
  EXPECT_EQ(s.closeButtonSeconds, 1.5f);
  EXPECT_EQ(s.videoSeconds, 2);
  EXPECT_EQ(s.appOpenCapSeconds, 9);
  ASSERT_EQ(s.houseAds.size(), 1u);
  EXPECT_EQ(s.houseAds[0].action, "GO");
}

TEST_F(AdSettingsFileTest, ABrokenFileGivesTheDefaultsAndSaysWhy) {
  // The texts fail at different depths: not JSON at all, the wrong top-level type, an unknown
  // word, a negative number, a string for a number, an object for a list, and a house ad with keys
  // left out.
  for (const char* text : {"not json", "[]", R"({"fill": "always"})", R"({"loadDelaySeconds": -1})",
                           R"({"videoSeconds": "5"})", R"({"houseAds": {}})", R"({"houseAds": [{"id": "a"}]})"}) {
    bs::LogCapture log;
    auto s = Read(text);
    EXPECT_EQ(s.fill, AdFill::Fill) << text;
    EXPECT_EQ(s.loadDelaySeconds, 0.5f) << text;
    EXPECT_TRUE(s.houseAds.empty()) << text;
    EXPECT_TRUE(log.Contains(bs::LogLevel::Error, "the defaults are used")) << text;
  }
}

TEST(AdFillNames, AreTheCommandLineWords) {
  EXPECT_EQ(bs::ads::AdFillFromName("fill"), AdFill::Fill);
  EXPECT_EQ(bs::ads::AdFillFromName("nofill"), AdFill::NoFill);
  EXPECT_EQ(bs::ads::AdFillFromName("error"), AdFill::Error);
  // Names are matched with their case, and an unknown one gives no value instead of a default.
  EXPECT_EQ(bs::ads::AdFillFromName("Fill"), std::nullopt);
}

}  // namespace
