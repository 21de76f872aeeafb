#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"

namespace bs::ads {
class BannerView;
}

namespace KX {

// The banner placement: a strip at the bottom of the screen, loaded once
// when the scene starts and never refreshed.
class AdmobBanner : public bs::Component {
 public:
  AdmobBanner();
  ~AdmobBanner() override;

  std::string _adUnitId = "bankshot-house-banner";

  void Start() override;
  // The banner view goes with its placement, so that scene after scene
  // leaves one banner behind, not one each.
  void OnDestroy() override;
  void LoadAd();
  void CreateBannerView();
  void DestroyAd();

  const bs::ads::BannerView* bannerView() const { return _bannerView.get(); }

 private:
  std::unique_ptr<bs::ads::BannerView> _bannerView;
};

}  // namespace KX
