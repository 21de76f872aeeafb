#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"

namespace bs::ads {
class AppOpenAd;
}

namespace KX {

// The app-open placement: loaded when the scene starts, shown at most once
// in it when the round controller asks. An ad held past its expiry is not
// shown; a fresh one is loaded instead.
class AdmobOpenApp : public bs::Component {
 public:
  static constexpr double kExpirySeconds = 4 * 3600;

  AdmobOpenApp();
  ~AdmobOpenApp() override;

  std::string _adUnitId = "bankshot-house-app-open";
  // The engine's unscaled seconds, set at each successful load: game time,
  // not the wall clock, whose jumps would change a replay's report.
  double _expireTime = 0;

  void Start() override { LoadAppOpenAd(); }
  void OnDestroy() override;  // releases the held ad
  void LoadAppOpenAd();
  void ShowAppOpenAd();
  bool ready() const;

 private:
  void HoldAd(std::shared_ptr<bs::ads::AppOpenAd> ad);

  std::shared_ptr<bs::ads::AppOpenAd> _appOpenAd;
};

}  // namespace KX
