#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace bs::ads {

// What the game asks of a mobile ads SDK, answered by the local house-ad
// provider (LocalAds.h). Every completion and event runs on the main thread,
// at the start of a frame, never inside the call that caused it.

struct AdError {
  int code = 0;
  std::string message;
  std::string ToString() const;
};

struct ResponseInfo {
  std::string adUnitId;
  std::string responseId;
  std::string houseAd;  // id of the house ad that filled the request
  std::string ToString() const;
};

struct AdValue {
  std::int64_t Value = 0;  // micros of the currency
  std::string CurrencyCode;
};

struct Reward {
  std::string Type;
  double Amount = 0;
};

struct AdRequest {};

struct AdSize {
  int width = 320;
  int height = 50;
  static AdSize Banner() { return {}; }
};

enum class AdPosition { Bottom };

enum class AdFormat { Banner, Interstitial, AppOpen, Rewarded };

// One of our own ads: what its screen says.
struct HouseAd {
  std::string id;
  std::string title;
  std::string body;
  std::string action;  // the card's button
};

// A full-screen ad asking to be put on screen.
struct Presentation {
  AdFormat format = AdFormat::Interstitial;
  HouseAd ad;
  float closeAfterSeconds = 3;   // the close button's countdown (interstitial, app open)
  float videoSeconds = 5;        // the rewarded video's length
  std::function<void()> opened;  // called once, when it is on screen (it may wait for the round to settle)
  std::function<void()> clicked;
  std::function<void(bool playedToEnd)> closed;  // called once, when the player closes it
};

// Where ads are drawn: the game's ad screens register themselves here.
class AdDisplay {
 public:
  virtual ~AdDisplay() = default;
  // False when the ad cannot be put on screen now.
  virtual bool Present(Presentation presentation) = 0;
  virtual void ShowBanner(std::uint64_t banner, const HouseAd& ad) = 0;
  virtual void HideBanner(std::uint64_t banner) = 0;
};

class MobileAds {
 public:
  struct InitializationStatus {};
  static void Initialize(std::function<void(InitializationStatus)> done);
  static void SetDisplay(AdDisplay* display);
  static void ClearDisplay(AdDisplay* display);  // only if it is the one set
  static AdDisplay* Display();
};

// An interstitial, app-open or rewarded ad once loaded. It can be shown once.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
 public:
  virtual ~FullScreenAd();
  FullScreenAd(const FullScreenAd&) = delete;
  FullScreenAd& operator=(const FullScreenAd&) = delete;

  bool CanShowAd() const { return !shown_ && !destroyed_; }
  const ResponseInfo& GetResponseInfo() const { return response_; }
  void Destroy();

  std::function<void(AdValue)> OnAdPaid;
  std::function<void()> OnAdImpressionRecorded;
  std::function<void()> OnAdClicked;
  std::function<void()> OnAdFullScreenContentOpened;
  std::function<void()> OnAdFullScreenContentClosed;
  std::function<void(AdError)> OnAdFullScreenContentFailed;

  // Ads alive in this process (loaded and not yet released).
  static int LiveCount();

 protected:
  FullScreenAd(AdFormat format, ResponseInfo response, HouseAd ad);
  void Present(std::function<void()> earned);

 private:
  AdFormat format_;
  ResponseInfo response_;
  HouseAd ad_;
  bool shown_ = false;
  bool destroyed_ = false;
};

template <class Ad>
using LoadCallback = std::function<void(std::shared_ptr<Ad> ad, std::optional<AdError> error)>;

// Load() throws std::invalid_argument for an empty ad unit id, as an SDK does.
class InterstitialAd final : public FullScreenAd {
 public:
  InterstitialAd(ResponseInfo response, HouseAd ad);
  static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback<InterstitialAd> done);
  void Show();
};

class AppOpenAd final : public FullScreenAd {
 public:
  AppOpenAd(ResponseInfo response, HouseAd ad);
  static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback<AppOpenAd> done);
  void Show();
};

class RewardedAd final : public FullScreenAd {
 public:
  RewardedAd(ResponseInfo response, HouseAd ad);
  static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback<RewardedAd> done);
  // `earned` runs when the video has played to its end and is closed.
  void Show(std::function<void(Reward)> earned);
};

// A banner strip. It shows once an ad has loaded into it, until destroyed.
class BannerView {
 public:
  BannerView(std::string adUnitId, AdSize size, AdPosition position);
  ~BannerView();
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  void LoadAd(const AdRequest& request);
  void Destroy();
  bool showing() const { return showing_; }

  static int LiveCount();

 private:
  std::string adUnitId_;
  std::uint64_t id_;
  bool showing_ = false;
  bool destroyed_ = false;
  std::shared_ptr<BannerView*> self_;  // completions reach the view only while it lives
};

}  // namespace bs::ads
