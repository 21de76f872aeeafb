#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/event/Event.h"

namespace bs {
class Scene;
namespace inject {
class Container;
}
}  // namespace bs

namespace KX {

class UIManager;

// The rewarded-video placement: pays by skipping to the next level or by
// twice the round's coins. With no ads provider connected no video is ever
// ready, so requests show the no-ads panel and ask for a new video.
class AdmobRewardedVideo : public bs::Component {
 public:
  static inline bs::Event<> OnRewarded{"OnRewarded"};

  std::string _adUnitId;

  void Constructor(UIManager* uiManager) { _uiManager = uiManager; }
  void Inject(bs::inject::Container& container) override;
  void Start() override { LoadRewardedAd(); }

  void LoadRewardedAd();
  void ShowRewardedAd();
  void ShowRewardedAd(const bs::Scene* currentScene);

 private:
  void ShowNoAdsPanel();

  bool _rewardedAd = false;
  UIManager* _uiManager = nullptr;
};

}  // namespace KX
