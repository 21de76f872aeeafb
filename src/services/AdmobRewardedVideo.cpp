#include "services/AdmobRewardedVideo.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/inject/Container.h"
#include "round/UIManager.h"

// No ads provider is connected yet: loads are asked for and none arrives.

namespace KX {

void AdmobRewardedVideo::Inject(bs::inject::Container& container) {
  container.Call(this, &AdmobRewardedVideo::Constructor);
}

void AdmobRewardedVideo::LoadRewardedAd() {
  _rewardedAd = false;
  bs::Log::Info("Loading the rewarded ad.");
}

void AdmobRewardedVideo::ShowNoAdsPanel() {
  if (_uiManager && _uiManager->_nAvailableAds) _uiManager->_nAvailableAds->SetActive(true);
  LoadRewardedAd();
}

void AdmobRewardedVideo::ShowRewardedAd() {
  bs::Log::Info("clicked");
  ShowNoAdsPanel();
}

void AdmobRewardedVideo::ShowRewardedAd(const bs::Scene*) { ShowNoAdsPanel(); }

}  // namespace KX
