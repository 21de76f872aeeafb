#include "services/AdmobInterstitial.h"

#include "platform/core/Log.h"
#include "platform/prefs/PlainPrefs.h"

// No ads provider is connected yet: loads are asked for and none arrives.

namespace KX {

void AdmobInterstitial::LoadInterstitialAd() {
  _interstitialAd = false;
  bs::Log::Info("Loading the interstitial ad.");
}

void AdmobInterstitial::ShowInterstitialAd() {
  if (!_interstitialAd) {
    bs::Log::Error("Interstitial ad is not ready yet.");
    return;
  }
  bs::Log::Info("Showing interstitial ad.");
  bs::PlainPrefs::SetInt("PlayedCounter", 0);
  bs::PlainPrefs::Save();
}

}  // namespace KX
