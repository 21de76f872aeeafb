/*
 * Loads one interstitial ad, holds it and shows it on request. Loading finishes in a callback that
 * fills _interstitialAd, and until then ready() is false and a show request is only logged.
 * Showing also resets the saved play counter.
 */
#include "services/AdmobInterstitial.h"

#include <exception>

#include "platform/core/Log.h"
#include "platform/prefs/PlainPrefs.h"
#include "platform/services/Ads.h"
#include "shared/SaveKeys.h"

namespace KX {

AdmobInterstitial::AdmobInterstitial() = default;
AdmobInterstitial::~AdmobInterstitial() = default;

bool AdmobInterstitial::ready() const { return _interstitialAd && _interstitialAd->CanShowAd(); }

void AdmobInterstitial::OnDestroy() {
  if (_interstitialAd) _interstitialAd->Destroy();
  _interstitialAd.reset();
}

void AdmobInterstitial::LoadInterstitialAd() {
  // Drops the held ad first, so a failed load leaves the placement empty rather than with the old
  // ad.
  OnDestroy();
  bs::Log::Info("Loading the interstitial ad.");
  try {
    // The callback holds this reference instead of a bare this, so it can tell when the component
    // has gone.
    bs::Ref<AdmobInterstitial> self = this;
    bs::ads::InterstitialAd::Load(
        _adUnitId, bs::ads::AdRequest{}, [self](auto ad, std::optional<bs::ads::AdError> error) {
          AdmobInterstitial* placement = self.get();
          if (!placement) return;  // its scene has gone; the ad goes with this call
          if (error || !ad) {
            bs::Log::Error("interstitial ad failed to load an ad with error : " + (error ? error->ToString() : ""));
            return;
          }
          bs::Log::Info("Interstitial ad loaded with response : " + ad->GetResponseInfo().ToString());
          placement->_interstitialAd = std::move(ad);
        });
  } catch (const std::exception&) {
  }
}

void AdmobInterstitial::ShowInterstitialAd() {
  if (!ready()) {
    bs::Log::Error("Interstitial ad is not ready yet.");
    return;
  }
  bs::Log::Info("Showing interstitial ad.");
  _interstitialAd->Show();
  // Reached only after a show; a request that comes too early leaves the counter unchanged.
  bs::PlainPrefs::SetInt(SaveKeys::PlayedCounter, 0);
  bs::PlainPrefs::Save();
}

}  // namespace KX
