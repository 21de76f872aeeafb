#include "services/AdmobBanner.h"

#include "platform/core/Log.h"

// No ads provider is connected yet: loads are asked for and none arrives.

namespace KX {

void AdmobBanner::LoadAd() {
  if (!_bannerView) CreateBannerView();
  bs::Log::Info("Loading banner ad.");
}

void AdmobBanner::CreateBannerView() {
  bs::Log::Info("Creating banner view");
  if (_bannerView) DestroyAd();
  _bannerView = true;
}

void AdmobBanner::DestroyAd() {
  if (!_bannerView) return;
  _bannerView = false;
  bs::Log::Info("ad destroyed");
}

}  // namespace KX
