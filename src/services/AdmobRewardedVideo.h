#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/event/Event.h"

namespace bs {
class Scene;
namespace inject {
class Container;
}
namespace ads {
class RewardedAd;
}
}  // namespace bs

namespace KX {

class UIManager;

// The rewarded-video placement: pays by skipping to the next level or by
// twice the round's coins. A request with no video ready shows the no-ads
// panel and asks for a new video.
class AdmobRewardedVideo : public bs::Component {
 public:
  static inline bs::Event<> OnRewarded{"OnRewarded"};

  AdmobRewardedVideo();
  ~AdmobRewardedVideo() override;

  std::string _adUnitId = "bankshot-house-rewarded";

  void Constructor(UIManager* uiManager) { _uiManager = uiManager; }
  void Inject(bs::inject::Container& container) override;
  void Start() override { LoadRewardedAd(); }
  void OnDestroy() override;  // releases the held ad

  void LoadRewardedAd();
  void ShowRewardedAd();
  void ShowRewardedAd(const bs::Scene* currentScene);
  bool ready() const;

  // The scene a skip from the scene at `buildIndex` goes to: the next one,
  // or the first level after the last.
  static int SkipTarget(int buildIndex);

 private:
  void ShowNoAdsPanel();

  std::shared_ptr<bs::ads::RewardedAd> _rewardedAd;
  UIManager* _uiManager = nullptr;
};

}  // namespace KX
