/*
 * Loads an app open ad, holds it with an expiry time and shows it on request while it is still
 * fresh. A successful load passes through HoldAd, which sets the expiry and attaches the event
 * handlers before the ad can be shown. A request that finds the ad expired starts a new load
 * instead of showing it.
 */
#include "services/AdmobOpenApp.h"

#include <exception>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/prefs/PlainPrefs.h"
#include "platform/services/Ads.h"
#include "shared/SaveKeys.h"

namespace KX {

AdmobOpenApp::AdmobOpenApp() = default;
AdmobOpenApp::~AdmobOpenApp() = default;

bool AdmobOpenApp::ready() const { return _appOpenAd && _appOpenAd->CanShowAd(); }

void AdmobOpenApp::OnDestroy() {
  if (_appOpenAd) _appOpenAd->Destroy();
  _appOpenAd.reset();
}

void AdmobOpenApp::LoadAppOpenAd() {
  OnDestroy();
  bs::Log::Info("Loading the app open ad.");
  bs::Ref<AdmobOpenApp> self = this;
  try {
    bs::ads::AppOpenAd::Load(_adUnitId, bs::ads::AdRequest{}, [self](auto ad, std::optional<bs::ads::AdError> error) {
      AdmobOpenApp* placement = self.get();
      if (!placement) return;
      if (error || !ad) {
        bs::Log::Error("App open ad failed to load an ad with error: " + (error ? error->ToString() : ""));
        return;
      }
      bs::Log::Info("App open ad loaded with response: " + ad->GetResponseInfo().ToString());
      placement->HoldAd(std::move(ad));
    });
  } catch (const std::exception& e) {
    // Left to reach the caller, this would end the game from a scene's start.
    bs::Log::Error(std::string("App open ad failed to load an ad with error: ") + e.what());
  }
}

// The ad must not be null, as it is dereferenced below; the load callback has already ruled that
// out.
void AdmobOpenApp::HoldAd(std::shared_ptr<bs::ads::AppOpenAd> ad) {
  _appOpenAd = std::move(ad);
  // Measured in unscaled time, so pausing the game does not extend the ad's life.
  _expireTime = bs::Time::UnscaledTime() + kExpirySeconds;
  bs::ads::AppOpenAd& held = *_appOpenAd;
  // The handlers capture nothing, so they do not depend on this component still existing when they
  // run.
  held.OnAdPaid = [](bs::ads::AdValue value) {
    bs::Log::Info("App open ad paid " + std::to_string(value.Value) + " " + value.CurrencyCode + ".");
  };
  held.OnAdImpressionRecorded = [] { bs::Log::Info("App open ad recorded an impression."); };
  held.OnAdClicked = [] { bs::Log::Info("App open ad was clicked."); };
  held.OnAdFullScreenContentOpened = [] { bs::Log::Info("App open ad full screen content opened."); };
  held.OnAdFullScreenContentClosed = [] {
    bs::Log::Info("App open ad full screen content closed.");
    bs::PlainPrefs::SetInt(SaveKeys::PlayedCounter, 0);
  };
  held.OnAdFullScreenContentFailed = [](bs::ads::AdError error) {
    bs::Log::Error("App open ad failed to open full screen content with error: " + error.ToString());
  };
}

void AdmobOpenApp::ShowAppOpenAd() {
  if (!ready()) return;
  // The expiry moment itself already counts as expired. This call then shows nothing and leaves
  // the play counter alone; the new ad is there for a later call.
  if (bs::Time::UnscaledTime() >= _expireTime) {
    LoadAppOpenAd();
    return;
  }
  _appOpenAd->Show();
  bs::PlainPrefs::SetInt(SaveKeys::PlayedCounter, 0);
  bs::PlainPrefs::Save();
}

}  // namespace KX
