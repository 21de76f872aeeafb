#pragma once

#include <string>

#include "platform/core/Component.h"

namespace KX {

// The full-screen interstitial placement. With no ads provider connected it
// never holds an ad, so a show request is the "not ready" error.
class AdmobInterstitial : public bs::Component {
 public:
  std::string _adUnitId;

  void Start() override { LoadInterstitialAd(); }
  void LoadInterstitialAd();
  void ShowInterstitialAd();
  bool ready() const { return _interstitialAd; }

 private:
  bool _interstitialAd = false;
};

}  // namespace KX
