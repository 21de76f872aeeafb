#include "round/GameManager.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <string>
#include <string_view>

#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/inject/Container.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/prefs/PlainPrefs.h"
#include "platform/prefs/SecurePrefs.h"
#include "player/AimingLine.h"
#include "player/PlayerBullet.h"
#include "props/SimpleBarrel.h"
#include "round/CoinManager.h"
#include "round/EnemyManager.h"
#include "round/LevelManager.h"
#include "round/ObjectPooling.h"
#include "round/UIManager.h"
#include "services/AdmobInterstitial.h"
#include "services/AdmobOpenApp.h"
#include "services/AdmobRewardedVideo.h"
#include "shared/IAnalytics.h"
#include "shared/IPulse.h"
#include "shared/PlayEvents.h"
#include "shared/SaveKeys.h"
#include "shared/Tags.h"

namespace KX {
namespace {

// Retries reload the scene, which makes a fresh controller; the fail count of
// a level rides across that reload here so that the skip button's pulse can
// ever be earned.
struct CarriedFailures {
  // The level the count belongs to; Awake compares it with the active scene's name.
  std::string scene;
  int count = 0;
  bool pulsePending = false;
};
// Lives as long as the process, not the scene, and is not saved, so a restarted game begins with
// no failures.
CarriedFailures carried;

std::string ActiveSceneName() { return bs::SceneManager::GetActiveScene().name(); }

void EnablePulse(bs::GameObject* skipButton) {
  if (!skipButton) return;
  if (IPulse* pulse = skipButton->GetComponent<IPulse>()) pulse->StartPulsing();
}

}  // namespace

void GameManager::Construct(AdmobRewardedVideo* rewardedVideo, AdmobInterstitial* interstitialAd,
                            AdmobOpenApp* admobOpenApp, UIManager* uiManager, MenuManager*,
                            ObjectPooling* objectPooling, EnemyManager* enemyManager, AimingLine* aimingLine,
                            CoinManager* coinManager) {
  _rewardedVideo = rewardedVideo;
  _interstitialAd = interstitialAd;
  _openApp = admobOpenApp;
  _uiManager = uiManager;
  _objectPooling = objectPooling;
  _enemyManager = enemyManager;
  _aimLine = aimingLine;
  _coinManager = coinManager;
}

void GameManager::Inject(bs::inject::Container& container) {
  container.Call(this, &GameManager::Construct);
  _analytics = container.Resolve<IAnalytics>();
}

void GameManager::SendDesignEvent(const std::string& name) {
  if (_analytics) _analytics->SendDesignEvent(name);
}

void GameManager::Awake() {
  bs::Time::SetTimeScale(1.0f);
  // The same name means the level was reloaded, so its failures go on counting; another level
  // discards the record, a pending pulse included.
  if (carried.scene == ActiveSceneName()) {
    _failCounter = carried.count;
  } else {
    carried = {};
  }
}

void GameManager::Start() {
  if (carried.pulsePending && carried.scene == ActiveSceneName()) {
    // Cleared before the pulse, so one earned pulse carries into one reload; a plain restart after
    // it does not pulse again.
    carried.pulsePending = false;
    EnablePulse(_uiManager ? _uiManager->_skipButton.get() : nullptr);
  }
}

void GameManager::OnEnable() {
  PlayEvents::OnTouchBegin.Subscribe<&GameManager::PlayerOnTouchBegin>(this);
  PlayEvents::OnTouchEnd.Subscribe<&GameManager::PlayerOnTouchEnd>(this);
  PlayEvents::onDoubleKill.Subscribe<&GameManager::DoubleKillParticle>(this);
  PlayEvents::onPlayerKilled.Subscribe<&GameManager::PlayerKilled>(this);
  SimpleBarrel::onSimpleBarrelDestoryed.Subscribe<&GameManager::SimpleBarrelDestory>(this);
  _sceneRefreshed = false;
  AdmobRewardedVideo::OnRewarded.Subscribe<&GameManager::GiveUserReward>(this);
}

void GameManager::OnDisable() {
  PlayEvents::OnTouchBegin.Unsubscribe<&GameManager::PlayerOnTouchBegin>(this);
  PlayEvents::OnTouchEnd.Unsubscribe<&GameManager::PlayerOnTouchEnd>(this);
  PlayEvents::onDoubleKill.Unsubscribe<&GameManager::DoubleKillParticle>(this);
  PlayEvents::onPlayerKilled.Unsubscribe<&GameManager::PlayerKilled>(this);
  SimpleBarrel::onSimpleBarrelDestoryed.Unsubscribe<&GameManager::SimpleBarrelDestory>(this);
  AdmobRewardedVideo::OnRewarded.Unsubscribe<&GameManager::GiveUserReward>(this);
}

void GameManager::OnApplicationQuit() { SendDesignEvent(ActiveSceneName() + " OnQuit"); }

void GameManager::PlayerOnTouchBegin() {
  if (_aimLine) _aimLine->gameObject().SetActive(true);
}

void GameManager::PlayerOnTouchEnd() {
  if (_aimLine) _aimLine->gameObject().SetActive(false);
}

void GameManager::DoubleKillParticle() {
  // Shown where the bonus is earned: where the bullet is at the second kill,
  // kept inside the view so that the callout can be read.
  bs::Vec3 at{};
  for (const PlayerBullet* bullet : gameObject().scene().FindObjectsOfType<PlayerBullet>())
    at = bullet->transform().position();
  at.x = std::clamp(at.x, -kCalloutHalfRange.x, kCalloutHalfRange.x);
  at.y = std::clamp(at.y, -kCalloutHalfRange.y, kCalloutHalfRange.y);
  at.z = 0;
  StartRoutine(PlayDoubleKill(at));
}

void GameManager::PlayerKilled() {
  // Lost at once, so that input stops: the knocked-out hero aims no more.
  if (!round_.Lose(RoundEnd::PlayerKilled)) return;
  StartRoutine(LoseAfterDeath());
}

bs::Routine GameManager::LoseAfterDeath() {
  co_await bs::Wait::Seconds(1.5f);  // the death animation plays out first
  LoseRound(RoundEnd::PlayerKilled);
}

void GameManager::LoseRound(RoundEnd why) {
  if (lossShown_) return;
  if (!round_.Lose(why) && !round_.lost()) return;  // won already
  lossShown_ = true;
  CheckForAds();
  if (_uiManager) _uiManager->GameOverUI(std::string(RoundEndText(round_.why())));
}

bs::Routine GameManager::PlayDoubleKill(bs::Vec3 at) {
  co_await bs::Wait::Seconds(0.5f);
  if (!_doubleKill) co_return;
  ObjectPooling::ShowEffect(_objectPooling, gameObject().scene(), *_doubleKill, at);
}

void GameManager::SimpleBarrelDestory(bs::Vec3 position) {
  if (!_objectPooling) return;
  if (bs::GameObject* fx = _objectPooling->ActivatePooledObjectByTag(Tags::FxTemporaire))
    fx->transform().SetPosition(position);
}

bool GameManager::ABarrelWasWasted() const {
  return gameObject().scene().FindObjectOfType<SimpleBarrel>([](const SimpleBarrel& barrel) {
    const auto* hinge = barrel.GetComponent<bs::HingeJoint2D>();
    const auto* body = barrel.GetComponent<bs::Rigidbody2D>();
    if (!hinge || hinge->enabled() || !body || barrel.barrelCollided()) return false;
    // Resting: asleep, or held still (a sticky wall or a shelf makes it static).
    return !body->IsAwake() || body->bodyType() != bs::RigidbodyType2D::Dynamic;
  }) != nullptr;
}

void GameManager::Update() {
  if (restartSuggested_ || round_.outcome() != RoundOutcome::Playing) return;
  // Twice a second is often enough for a hint, and keeps the look cheap.
  sinceLook_ += bs::Time::DeltaTime();
  if (sinceLook_ < 0.5f) return;
  sinceLook_ = 0;
  if (round_.enemiesLeft() <= 0 || !ABarrelWasWasted()) return;
  restartSuggested_ = true;
  bs::Log::Info("a dropped barrel came to rest without a kill: the restart button pulses");
  EnablePulse(_uiManager ? _uiManager->_restartButton.get() : nullptr);
}

bool GameManager::KillerStillMoving() const {
  return gameObject().scene().FindObjectOfType<bs::Rigidbody2D>([](const bs::Rigidbody2D& body) {
    if (body.bodyType() != bs::RigidbodyType2D::Dynamic || !body.IsAwake()) return false;
    const bs::GameObject& o = body.gameObject();
    // A barrel still on its rope swings where it always has: only a prop set
    // loose can bring a new kill.
    if (const auto* hinge = o.GetComponent<bs::HingeJoint2D>(); hinge && hinge->enabled()) return false;
    if (o.CompareTag(Tags::TNT)) return true;
    for (std::string_view tag : Tags::KillOnTouch)
      if (tag != Tags::PlayerBullet && o.CompareTag(tag)) return true;
    return false;
  }) != nullptr;
}

bs::Routine GameManager::IEGameOver() {
  const double lastShot = bs::Time::GameTime();
  co_await bs::Wait::Seconds(3.0f);
  // A round has one outcome: a bullet still flying may yet kill the last
  // enemy, and a killed enemy still to be counted out wins the round. A prop
  // still rolling or falling may kill too, until it rests; a pendulum never
  // rests, so props are waited for only so long after the last shot.
  co_await bs::Wait::Until([this, lastShot] {
    if (round_.StillInPlay()) return false;
    return bs::Time::GameTime() - lastShot >= kPropWaitCap || !KillerStillMoving();
  });
  if (round_.lost()) co_return;  // lost already: the player was shot
  if (_enemyManager && round_.OutcomeWithoutMoreShots() == RoundOutcome::Won) {
    // Won through the roster's count-out, which completes the level (once).
    _enemyManager->StartRoutine(_enemyManager->IECheckEnemies());
    co_return;
  }
  LoseRound(RoundEnd::OutOfBullets);
}

void GameManager::CheckForAds() {
  int c = bs::PlainPrefs::GetInt(SaveKeys::PlayedCounter);
  bs::Log::Info(">>>>>>>>>>>> " + std::to_string(c));
  if (c >= 3) {
    if (_openApp) _openApp->ShowAppOpenAd();
  } else {
    bs::PlainPrefs::SetInt(SaveKeys::PlayedCounter, c + 1);
  }
  c = bs::PlainPrefs::GetInt(SaveKeys::PlayedCounter);
  if (c >= 4 && _interstitialAd) _interstitialAd->ShowInterstitialAd();
}

void GameManager::NextScene() {
  bs::Log::Info("NextScene method called");
  if (bs::SceneManager::SceneNameByBuildIndex(bs::SceneManager::GetActiveScene().buildIndex() + 1).empty()) {
    // Past the last level there is nothing to load: the player gets the ending.
    if (_uiManager) _uiManager->ShowEnding();
    return;
  }
  StartRoutine(LoadNextSceneAsync());
}

bs::Routine GameManager::LoadNextSceneAsync() {
  int next = bs::SceneManager::GetActiveScene().buildIndex() + 1;
  bs::Log::Info("Starting async load for scene: " + std::to_string(next));
  auto op = bs::SceneManager::LoadSceneAsync(next);
  // Holds the new scene back until the loop sees progress of 0.9 and lifts the hold.
  op->allowSceneActivation = false;
  for (;;) {
    // Tested first, so a failed load ends the routine and the player stays in the present scene.
    if (op->failed()) {
      bs::Log::Error("Scene " + std::to_string(next) + " could not be loaded; staying in this one.");
      co_return;
    }
    if (op->isDone()) {
      bs::Log::Info("Scene loaded successfully: " + std::to_string(next));
      co_return;
    }
    bs::Log::Info("Loading progress: " + bs::FormatFloat(op->progress() * 100.0f) + "%");
    if (op->progress() >= 0.9f) {
      bs::Log::Info("Scene loading almost complete. Allowing activation now.");
      op->allowSceneActivation = true;
    }
    // Gives the frame back between checks; without it the loop would spin and block the game.
    co_await bs::Wait::NextFrame();
  }
}

void GameManager::SkipScene() {
  if (_sceneRefreshed) {
    if (_uiManager && _uiManager->_nAvailableAds) _uiManager->_nAvailableAds->SetActive(true);
    return;
  }
  SendDesignEvent(ActiveSceneName() + " Skipped ");
  // Set even when there is no video service, so a second press shows the no-ads notice instead of
  // another request.
  _sceneRefreshed = true;
  if (_rewardedVideo) _rewardedVideo->ShowRewardedAd(&bs::SceneManager::GetActiveScene());
}

void GameManager::WatchAdsForCoin() {
  if (_coinsDoubled) return;
  if (_rewardedVideo) _rewardedVideo->ShowRewardedAd();
}

void GameManager::GiveUserReward() {
  if (_coinsDoubled) return;
  _coinsDoubled = true;
  CoinManager::CreditBalance(_coinManager ? _coinManager->_currentLevelCoin : 0, 2);
  if (_coinManager) _coinManager->GainedCoinUI();
  if (bs::GameObject* button = _doubleCoinsButton.get()) button->SetActive(false);
}

void GameManager::ReloadActiveScene() { bs::SceneManager::LoadScene(ActiveSceneName()); }

void GameManager::ResetScene() {
  try {
    ReloadActiveScene();
    // A stored count can be anything: at the largest it stays there.
    const int played = bs::PlainPrefs::GetInt(SaveKeys::PlayedCounter);
    bs::PlainPrefs::SetInt(SaveKeys::PlayedCounter, played < std::numeric_limits<int>::max() ? played + 1 : played);
    bs::PlainPrefs::Save();
    SendDesignEvent(ActiveSceneName() + " Restarted");
  } catch (const std::exception& e) {
    bs::Log::Error(std::string("Exception occurred while loading the scene: ") + e.what());
  }
}

void GameManager::ResetFailedScene() {
  try {
    _failCounter += 1;
    ReloadActiveScene();
    // Written once the load call has returned without throwing. The reloaded controller's Awake
    // takes the count from here.
    carried = {ActiveSceneName(), _failCounter, false};
    // Failures one and two are carried as 1 and 2. The third pulses the button here, asks for a
    // pulse after the reload and starts the count again from 0.
    if (_failCounter > 2) {
      EnablePulse(_uiManager ? _uiManager->_skipButton.get() : nullptr);
      carried.pulsePending = true;  // the reloaded scene's skip button pulses
      _failCounter = 0;
      carried.count = 0;
    }
    SendDesignEvent(ActiveSceneName() + " Failed " + std::to_string(_failCounter));
  } catch (const std::exception& e) {
    bs::Log::Error(std::string("Exception occurred while loading the scene: ") + e.what());
  }
}

}  // namespace KX
