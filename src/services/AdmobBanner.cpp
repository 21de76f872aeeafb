/*
 * Requests one bottom banner at scene start and destroys its view with the component. LoadAd
 * creates the view if none is held, while CreateBannerView replaces a held one.
 */
#include "services/AdmobBanner.h"

#include <exception>

#include "platform/core/Log.h"
#include "platform/services/Ads.h"

namespace KX {

// Defined here, where BannerView is a complete type; the unique_ptr in the header could not delete
// a merely declared one.
AdmobBanner::AdmobBanner() = default;
AdmobBanner::~AdmobBanner() = default;

void AdmobBanner::Start() {
  bs::ads::MobileAds::Initialize([](bs::ads::MobileAds::InitializationStatus) {});
  LoadAd();
}

void AdmobBanner::OnDestroy() {
  if (!_bannerView) return;
  _bannerView->Destroy();
  _bannerView.reset();
}

void AdmobBanner::LoadAd() {
  try {
    if (!_bannerView) CreateBannerView();
    bs::ads::AdRequest request;
    bs::Log::Info("Loading banner ad.");
    // Checked again because CreateBannerView swallows its exceptions and may leave no view.
    if (_bannerView) _bannerView->LoadAd(request);
  } catch (const std::exception&) {
    // A banner that cannot load leaves the strip empty; play goes on.
  }
}

void AdmobBanner::CreateBannerView() {
  try {
    bs::Log::Info("Creating banner view");
    if (_bannerView) DestroyAd();
    _bannerView =
        std::make_unique<bs::ads::BannerView>(_adUnitId, bs::ads::AdSize::Banner(), bs::ads::AdPosition::Bottom);
  } catch (const std::exception&) {
  }
}

void AdmobBanner::DestroyAd() {
  if (!_bannerView) return;
  _bannerView->Destroy();
  _bannerView.reset();
  bs::Log::Info("ad destroyed");
}

}  // namespace KX
