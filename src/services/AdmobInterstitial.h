#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"

namespace bs::ads {
class InterstitialAd;
}

namespace KX {

// The full-screen interstitial placement: loaded when the scene starts,
// shown at most once in it when the round controller asks.
class AdmobInterstitial : public bs::Component {
 public:
  AdmobInterstitial();
  ~AdmobInterstitial() override;

  std::string _adUnitId = "bankshot-house-interstitial";

  void Start() override { LoadInterstitialAd(); }
  void OnDestroy() override;  // releases the held ad
  void LoadInterstitialAd();
  void ShowInterstitialAd();
  bool ready() const;

 private:
  std::shared_ptr<bs::ads::InterstitialAd> _interstitialAd;
};

}  // namespace KX
