#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/routine/Routine.h"

namespace bs::inject {
class Container;
}

namespace KX {

class AdmobRewardedVideo;
class AdmobInterstitial;
class AdmobOpenApp;
class UIManager;
class MenuManager;
class ObjectPooling;
class EnemyManager;
class AimingLine;
class CoinManager;

// The round controller: the round's bullets and game-over flag, the lost
// round and its advertisement rule, and the buttons of the win and game-over
// panels (next level, restart, retry, skip, coins for a video).
class GameManager : public bs::Component {
 public:
  const bs::ObjectTemplate* _doubleKill = nullptr;  // effect shown for a double kill
  bs::Ref<bs::GameObject> _doubleCoinsButton;       // win panel's coins-for-a-video button; goes once paid

  int CurrentLevelBullets() const { return _currentLevelBullets; }
  void SetCurrentLevelBullets(int bullets);
  bool _gameOver() const { return gameOver_; }
  int failCounter() const { return _failCounter; }

  void Construct(AdmobRewardedVideo* rewardedVideo, AdmobInterstitial* interstitialAd, AdmobOpenApp* admobOpenApp,
                 UIManager* uiManager, MenuManager* menuManager, ObjectPooling* objectPooling,
                 EnemyManager* enemyManager, AimingLine* aimingLine, CoinManager* coinManager);
  void Inject(bs::inject::Container& container) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnApplicationQuit() override;
  void Update() override;

  bs::Routine IEGameOver();
  void CheckForAds();
  void NextScene();
  void SkipScene();
  void WatchAdsForCoin();
  void ResetScene();
  void ResetFailedScene();
  void GiveUserReward();
  // A bullet of the player still flies, or a killed enemy is still to be
  // counted out: the round's outcome is not known yet.
  bool RoundStillInPlay() const;
  // A barrel let down from its rope has come to rest without smashing on an
  // enemy: what it was hung there for can no longer happen this round.
  bool ABarrelWasWasted() const;
  bool restartSuggested() const { return restartSuggested_; }
  // A dynamic prop that kills on touch (or a TNT barrel), not held on a
  // rope, is still awake.
  bool KillerStillMoving() const;
  static constexpr double kPropWaitCap = 10.0;  // seconds after the last shot

 private:
  void PlayerOnTouchBegin();
  void PlayerOnTouchEnd();
  void DoubleKillParticle();
  void PlayerKilled();
  void RoundWon() { roundWon_ = true; }
  bs::Routine LoseAfterDeath();
  // Shows the lost round once, whichever way it was lost.
  void LoseRound(const std::string& reason);
  void SimpleBarrelDestory(bs::Vec3 position);
  bs::Routine PlayDoubleKill(bs::Vec3 at);
  // Half the view less half the callout, in world units.
  static constexpr bs::Vec2 kCalloutHalfRange{1.9f, 7.5f};
  bs::Routine LoadNextSceneAsync();
  void ReloadActiveScene();

  int _currentLevelBullets = 0;
  bool gameOver_ = false;
  bool lossShown_ = false;
  bool roundWon_ = false;
  bool restartSuggested_ = false;
  float sinceLook_ = 0;  // s since the props were last looked at
  int _failCounter = 0;
  bool _sceneRefreshed = false;
  bool _coinsDoubled = false;  // a round's video for coins pays once
  UIManager* _uiManager = nullptr;
  AimingLine* _aimLine = nullptr;
  ObjectPooling* _objectPooling = nullptr;
  EnemyManager* _enemyManager = nullptr;
  CoinManager* _coinManager = nullptr;
  AdmobInterstitial* _interstitialAd = nullptr;
  AdmobRewardedVideo* _rewardedVideo = nullptr;
  AdmobOpenApp* _openApp = nullptr;
};

}  // namespace KX
