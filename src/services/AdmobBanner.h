#pragma once

#include <string>

#include "platform/core/Component.h"

namespace KX {

// The banner placement at the bottom of the screen. No ads provider is
// connected yet, so no banner is ever shown.
class AdmobBanner : public bs::Component {
 public:
  std::string _adUnitId;

  void Start() override { LoadAd(); }
  void LoadAd();
  void CreateBannerView();
  void DestroyAd();

 private:
  bool _bannerView = false;
};

}  // namespace KX
