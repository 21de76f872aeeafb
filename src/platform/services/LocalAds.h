#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/services/Ads.h"

namespace bs::ads {

// How every load ends: with an ad, with "no fill", or with an error.
enum class AdFill { Fill, NoFill, Error };

// "fill", "nofill" or "error"; nullopt for any other word.
std::optional<AdFill> AdFillFromName(std::string_view name);

// The local provider's settings, from content/config/ads.json:
//   {"fill": "fill", "loadDelaySeconds": 0.5, "closeButtonSeconds": 3,
//    "videoSeconds": 5, "appOpenCapSeconds": 300,
//    "houseAds": [{"id": "shop", "title": ..., "body": ..., "action": ...}]}
struct AdSettings {
  AdFill fill = AdFill::Fill;
  float loadDelaySeconds = 0.5f;  // game seconds from a load request to its completion
  float closeButtonSeconds = 3;   // before a full-screen ad can be closed
  float videoSeconds = 5;         // length of the rewarded video
  // Once an app-open ad has been shown, app-open loads go unfilled for this
  // long, as a network caps an ad meant for coming back to the game.
  float appOpenCapSeconds = 300;
  std::vector<HouseAd> houseAds;  // taken in turn, one per load; one built-in ad when empty

  static std::filesystem::path DefaultFile();
  // The settings of `file`; the defaults, with an error line, when it is
  // missing or broken.
  static AdSettings Read(const std::filesystem::path& file);
};

// What the worker thread answers to a load.
struct LoadAnswer {
  std::optional<AdError> error;
  ResponseInfo response;
  HouseAd ad;
  std::thread::id answeredOn;
};

// The local house-ad provider. A load is answered on a worker thread, as an
// SDK's would be; the answer is handed to the main thread and delivered at
// the first frame at or after the request's moment plus the load delay, in
// the engine's frame clock, so that a headless run is the same every time.
// The engine runs it as a system: add LocalAds::Get() to the engine.
class LocalAds final : public EngineSystem {
 public:
  static LocalAds& Get();

  const AdSettings& settings();
  void SetSettings(AdSettings settings);
  // A command line's choice, over whatever the file says.
  void OverrideFill(AdFill fill);
  AdFill fill();

  void Request(AdFormat format, const std::string& adUnitId, std::function<void(LoadAnswer)> deliver);
  // Runs `call` on the main thread at the next delivery.
  void Post(std::function<void()> call);
  // An ad of `format` has been put on screen.
  void Shown(AdFormat format);
  // Delivers what is due; the engine calls it at the start of every frame.
  void Deliver();
  void PollInput() override { Deliver(); }

  // Takes every answer from its worker now, so that no worker thread is left
  // running or waiting to be joined: a process forked after it (the solver's)
  // has none of its parent's threads.
  void Settle();

  std::size_t pendingCount() const { return pending_.size(); }
  std::uint64_t requestCount() const { return requests_; }
  // Forgets the settings, the override and every pending answer (tests).
  void Reset();

 private:
  struct Pending {
    double moment = 0;
    std::uint64_t order = 0;
    std::future<LoadAnswer> answer;  // invalid for a posted call, or once settled
    std::optional<LoadAnswer> settled;
    std::function<void(LoadAnswer)> deliver;
    std::function<void()> call;
  };

  std::optional<AdSettings> settings_;
  std::optional<AdFill> overridden_;
  std::vector<Pending> pending_;
  std::vector<Pending> spareDue_;  // empty; Deliver's list of what is due, kept for its room
  std::uint64_t requests_ = 0;
  std::uint64_t order_ = 0;
  std::optional<double> appOpenShownAt_;
};

}  // namespace bs::ads
