/*
 * Passes the game's ad requests to LocalAds and turns the answers into full-screen ad objects or
 * banner strips, which the registered AdDisplay draws. What the display reports about a
 * full-screen ad goes back through LocalAds::Post, so the game's handlers run later and not inside
 * the display's call. Pending callbacks hold weak references, so an ad or banner that is gone by
 * then is skipped. The display pointer and the counters are shared by all ads without locking,
 * which relies on everything running on the main thread.
 */
#include "platform/services/Ads.h"

#include <stdexcept>
#include <utility>

#include "platform/services/LocalAds.h"

namespace bs::ads {
namespace {

// Borrowed, not owned: a display has to clear itself here before it is destroyed.
AdDisplay* display = nullptr;
int liveAds = 0;
int liveBanners = 0;
std::uint64_t bannerIds = 0;

template <class Ad>
void LoadFullScreen(AdFormat format, const std::string& adUnitId, LoadCallback<Ad> done) {
  if (adUnitId.empty()) throw std::invalid_argument("an ad unit id is needed to load an ad");
  LocalAds::Get().Request(format, adUnitId, [done = std::move(done)](LoadAnswer answer) {
    if (answer.error) {
      done(nullptr, std::move(answer.error));
      return;
    }
    // The ad must be owned by a shared_ptr, since Present relies on weak_from_this to reach it
    // later.
    done(std::make_shared<Ad>(std::move(answer.response), std::move(answer.ad)), std::nullopt);
  });
}

}  // namespace

std::string AdError::ToString() const { return "Code: " + std::to_string(code) + ", Message: " + message; }

std::string ResponseInfo::ToString() const {
  return "{ Response ID: " + responseId + ", Ad unit: " + adUnitId + ", House ad: " + houseAd + " }";
}

void MobileAds::Initialize(std::function<void(InitializationStatus)> done) {
  LocalAds::Get().Post([done = std::move(done)] {
    if (done) done(InitializationStatus{});
  });
}

void MobileAds::SetDisplay(AdDisplay* d) { display = d; }

void MobileAds::ClearDisplay(AdDisplay* d) {
  // If a new display registers before the old one clears itself, the new one stays in place.
  if (display == d) display = nullptr;
}

AdDisplay* MobileAds::Display() { return display; }

FullScreenAd::FullScreenAd(AdFormat format, ResponseInfo response, HouseAd ad)
    : format_(format), response_(std::move(response)), ad_(std::move(ad)) {
  ++liveAds;
}

FullScreenAd::~FullScreenAd() { --liveAds; }

int FullScreenAd::LiveCount() { return liveAds; }

void FullScreenAd::Destroy() { destroyed_ = true; }

void FullScreenAd::Present(std::function<void()> earned) {
  shown_ = true;  // once asked to show, an ad is spent, whether it opens or not
  // The closures given to the display hold the ad weakly, so showing it does not keep it alive.
  // The game must keep its own shared_ptr to receive the events.
  const std::weak_ptr<FullScreenAd> self = weak_from_this();
  // Gives a strong reference that keeps the ad alive while its handler runs, or null once it was
  // released or destroyed.
  auto alive = [self] {
    auto held = self.lock();
    return held && !held->destroyed_ ? held : nullptr;
  };
  // Takes a pointer to the handler member, not a copy of the handler, so the one set when the
  // posted call runs is used, and an empty one is skipped.
  auto post = [alive](auto member, auto... args) {
    LocalAds::Get().Post([alive, member, args...] {
      if (auto ad = alive(); ad && ad.get()->*member) (ad.get()->*member)(args...);
    });
  };
  const AdSettings& settings = LocalAds::Get().settings();
  Presentation p;
  p.format = format_;
  p.ad = ad_;
  p.closeAfterSeconds = settings.closeButtonSeconds;
  p.videoSeconds = settings.videoSeconds;
  p.opened = [post, format = format_] {
    LocalAds::Get().Shown(format);
    post(&FullScreenAd::OnAdFullScreenContentOpened);
    post(&FullScreenAd::OnAdImpressionRecorded);
    // House ads earn nothing; the paid event still tells the game so.
    post(&FullScreenAd::OnAdPaid, AdValue{0, "USD"});
  };
  p.clicked = [post] { post(&FullScreenAd::OnAdClicked); };
  p.closed = [post, alive, earned = std::move(earned)](bool playedToEnd) {
    // The reward is posted ahead of the closed event. Closing the video early posts only the
    // closed event.
    if (playedToEnd && earned) {
      LocalAds::Get().Post([alive, earned] {
        if (alive()) earned();
      });
    }
    post(&FullScreenAd::OnAdFullScreenContentClosed);
  };
  // With no display, or one that refuses, the ad is still spent and the game has to load another.
  if (!display || !display->Present(std::move(p)))
    post(&FullScreenAd::OnAdFullScreenContentFailed, AdError{1, "The ad cannot be shown: no ad screen is open."});
}

InterstitialAd::InterstitialAd(ResponseInfo response, HouseAd ad)
    : FullScreenAd(AdFormat::Interstitial, std::move(response), std::move(ad)) {}

void InterstitialAd::Load(const std::string& adUnitId, const AdRequest&, LoadCallback<InterstitialAd> done) {
  LoadFullScreen<InterstitialAd>(AdFormat::Interstitial, adUnitId, std::move(done));
}

void InterstitialAd::Show() {
  if (CanShowAd()) Present(nullptr);
}

AppOpenAd::AppOpenAd(ResponseInfo response, HouseAd ad)
    : FullScreenAd(AdFormat::AppOpen, std::move(response), std::move(ad)) {}

void AppOpenAd::Load(const std::string& adUnitId, const AdRequest&, LoadCallback<AppOpenAd> done) {
  LoadFullScreen<AppOpenAd>(AdFormat::AppOpen, adUnitId, std::move(done));
}

void AppOpenAd::Show() {
  if (CanShowAd()) Present(nullptr);
}

RewardedAd::RewardedAd(ResponseInfo response, HouseAd ad)
    : FullScreenAd(AdFormat::Rewarded, std::move(response), std::move(ad)) {}

void RewardedAd::Load(const std::string& adUnitId, const AdRequest&, LoadCallback<RewardedAd> done) {
  LoadFullScreen<RewardedAd>(AdFormat::Rewarded, adUnitId, std::move(done));
}

void RewardedAd::Show(std::function<void(Reward)> earned) {
  // An ad already shown or destroyed returns silently: neither the reward nor a failure event
  // follows.
  if (!CanShowAd()) return;
  Present([earned = std::move(earned)] {
    if (earned) earned(Reward{"coins", 1});
  });
}

BannerView::BannerView(std::string adUnitId, AdSize, AdPosition)
    : adUnitId_(std::move(adUnitId)), id_(++bannerIds), self_(std::make_shared<BannerView*>(this)) {
  // Checked before the count goes up: a constructor that throws never runs the destructor that
  // would lower it.
  if (adUnitId_.empty()) throw std::invalid_argument("an ad unit id is needed to create a banner view");
  ++liveBanners;
}

BannerView::~BannerView() {
  Destroy();
  --liveBanners;
}

int BannerView::LiveCount() { return liveBanners; }

void BannerView::LoadAd(const AdRequest&) {
  if (destroyed_) return;
  // self_ is owned by the view alone, so this reference expires with it and a late answer cannot
  // touch a dead view.
  std::weak_ptr<BannerView*> self = self_;
  LocalAds::Get().Request(AdFormat::Banner, adUnitId_, [self](LoadAnswer answer) {
    auto view = self.lock();
    // A failed load leaves the strip as it was, so a banner already showing stays up.
    if (!view || (*view)->destroyed_ || answer.error) return;
    (*view)->showing_ = true;
    if (display) display->ShowBanner((*view)->id_, answer.ad);
  });
}

void BannerView::Destroy() {
  // The destructor calls this too, so an earlier explicit call must not hide the banner twice.
  if (destroyed_) return;
  destroyed_ = true;
  if (showing_ && display) display->HideBanner(id_);
  showing_ = false;
}

}  // namespace bs::ads
