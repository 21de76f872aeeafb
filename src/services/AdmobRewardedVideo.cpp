/*
 * Holds at most one rewarded ad and spends it on a reward: either the OnRewarded event or a jump
 * to another level. Start loads the first ad, and both show requests ask ready() first; a refusal
 * shows the no-ads panel and begins a new load. Once a reward is paid the placement loads again
 * for the next request. Ad callbacks reach the component through a Ref and test it, since the
 * component may be gone when they run.
 */
#include "services/AdmobRewardedVideo.h"

#include <exception>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/inject/Container.h"
#include "platform/services/Ads.h"
#include "round/LevelAssets.h"
#include "round/LevelProgress.h"
#include "round/UIManager.h"

namespace KX {

AdmobRewardedVideo::AdmobRewardedVideo() = default;
AdmobRewardedVideo::~AdmobRewardedVideo() = default;

void AdmobRewardedVideo::Inject(bs::inject::Container& container) {
  container.Call(this, &AdmobRewardedVideo::Constructor);
}

bool AdmobRewardedVideo::ready() const { return _rewardedAd && _rewardedAd->CanShowAd(); }

void AdmobRewardedVideo::OnDestroy() {
  if (_rewardedAd) _rewardedAd->Destroy();
  _rewardedAd.reset();
}

// Drops the held ad first, so ready() stays false until the callback stores a new one; a failed
// load leaves nothing held.
void AdmobRewardedVideo::LoadRewardedAd() {
  OnDestroy();
  bs::Log::Info("Loading the rewarded ad.");
  try {
    bs::Ref<AdmobRewardedVideo> self = this;
    bs::ads::RewardedAd::Load(_adUnitId, bs::ads::AdRequest{}, [self](auto ad, std::optional<bs::ads::AdError> error) {
      AdmobRewardedVideo* placement = self.get();
      if (!placement) return;
      if (error || !ad) {
        bs::Log::Error("Rewarded ad failed to load an ad with error : " + (error ? error->ToString() : ""));
        return;
      }
      bs::Log::Info("Rewarded ad loaded with response : " + ad->GetResponseInfo().ToString());
      placement->_rewardedAd = std::move(ad);
    });
  } catch (const std::exception&) {
  }
}

void AdmobRewardedVideo::ShowNoAdsPanel() {
  if (_uiManager && _uiManager->_nAvailableAds) _uiManager->_nAvailableAds->SetActive(true);
  LoadRewardedAd();
}

void AdmobRewardedVideo::ShowRewardedAd() {
  bs::Log::Info("clicked");
  if (!ready()) {
    ShowNoAdsPanel();
    return;
  }
  bs::Ref<AdmobRewardedVideo> self = this;
  _rewardedAd->Show([self](bs::ads::Reward) {
    OnRewarded.Raise();
    if (AdmobRewardedVideo* placement = self.get()) placement->LoadRewardedAd();
  });
}

// If the last scene has index 5, a skip from 4 gives 5, while a skip from 5 finds no name at 6 and
// gives the index of "Level 1".
int AdmobRewardedVideo::SkipTarget(int buildIndex) {
  if (!bs::SceneManager::SceneNameByBuildIndex(buildIndex + 1).empty()) return buildIndex + 1;
  return bs::SceneManager::BuildIndexOf("Level 1");
}

void AdmobRewardedVideo::ShowRewardedAd(const bs::Scene* currentScene) {
  if (!ready() || !currentScene) {
    ShowNoAdsPanel();
    return;
  }
  bs::Ref<AdmobRewardedVideo> self = this;
  // Worked out before the show, so the callback carries a plain number and does not need the scene
  // pointer later.
  const int next = SkipTarget(currentScene->buildIndex());
  _rewardedAd->Show([self, next](bs::ads::Reward) {
    if (next >= 0) {
      // A skipped level is passed as a win passes it, without stars: the way
      // on stays open on the roadmap and at the next launch.
      if (auto number = LevelNumberOf(bs::SceneManager::SceneNameByBuildIndex(next)))
        LevelProgress::RecordReached(*number);
      bs::SceneManager::LoadScene(next);
    } else {
      bs::Log::Error("There is no level to skip to.");
    }
    if (AdmobRewardedVideo* placement = self.get()) placement->LoadRewardedAd();
  });
}

}  // namespace KX
