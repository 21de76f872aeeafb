#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/routine/Routine.h"
#include "round/Round.h"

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
class IAnalytics;

// The round controller: it holds the level's Round (whose bullets and
// outcome are its properties), loses the round when the bullets are out or
// the hero is shot, runs the advertisement rule of a lost round, and serves
// the buttons of the win and game-over panels (next level, restart, retry,
// skip, coins for a video).
class GameManager : public bs::Component {
 public:
  const bs::ObjectTemplate* _doubleKill = nullptr;  // effect shown for a double kill
  bs::Ref<bs::GameObject> _doubleCoinsButton;       // win panel's coins-for-a-video button; goes once paid

  Round& round() { return round_; }
  const Round& round() const { return round_; }
  int CurrentLevelBullets() const { return round_.bulletsLeft(); }
  void SetCurrentLevelBullets(int bullets) { round_.SetBullets(bullets); }
  bool _gameOver() const { return round_.lost(); }
  int failCounter() const { return _failCounter; }

  // Keeps all but the menu manager: asking for it is what creates the
  // scene's menu manager from its template.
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
  // A barrel let down from its rope has come to rest without smashing on an
  // enemy: what it was hung there for can no longer happen this round.
  bool ABarrelWasWasted() const;
  bool restartSuggested() const { return restartSuggested_; }
  // A dynamic prop that kills on touch (or a TNT barrel), not held on a
  // rope, is still awake.
  bool KillerStillMoving() const;
  static constexpr double kPropWaitCap = 10.0;  // seconds after the last shot

 private:
  IAnalytics* _analytics = nullptr;

  void SendDesignEvent(const std::string& name);
  void PlayerOnTouchBegin();
  void PlayerOnTouchEnd();
  void DoubleKillParticle();
  void PlayerKilled();
  bs::Routine LoseAfterDeath();
  // Loses the round (unless it was decided before) and shows the loss once,
  // whichever way it was lost.
  void LoseRound(RoundEnd why);
  void SimpleBarrelDestory(bs::Vec3 position);
  bs::Routine PlayDoubleKill(bs::Vec3 at);
  // Half the view less half the callout, in world units.
  static constexpr bs::Vec2 kCalloutHalfRange{1.9f, 7.5f};
  bs::Routine LoadNextSceneAsync();
  void ReloadActiveScene();

  Round round_;
  bool lossShown_ = false;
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
