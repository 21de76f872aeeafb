/*
 * Counts kills and misses through play events while enabled, then turns the misses into a star
 * rating when the level-completed event arrives. Kills are counted here, but misses are kept by
 * the round, which this component tells of each miss and reads back for the rating.
 * OnCalculateStars works out the accuracy, stores and reports the result, and hands the star count
 * to the win panel, where routines bring the earned stars in one after another. Inject has to run
 * first, since it supplies the round and the managers.
 */
#include "round/StarManager.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/Format.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/inject/Container.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "round/EnemyManager.h"
#include "round/GameManager.h"
#include "round/LevelManager.h"
#include "round/LevelProgress.h"
#include "round/UIManager.h"
#include "shared/IAnalytics.h"
#include "shared/PlayEvents.h"

namespace KX {

void StarManager::Constructor(UIManager* uiManager, LevelManager* levelManager, EnemyManager* enemyManager) {
  _uiManager = uiManager;
  _levelManager = levelManager;
  _enemyManager = enemyManager;
}

void StarManager::Inject(bs::inject::Container& container) {
  container.Call(this, &StarManager::Constructor);
  // Without a GameManager the round stays null: misses are then dropped and read back as 0.
  if (auto* controller = container.Resolve<GameManager>()) _round = &controller->round();
  _analytics = container.Resolve<IAnalytics>();
}

float StarManager::_missedCounter() const { return _round ? static_cast<float>(_round->misses()) : 0.0f; }

void StarManager::OnEnable() {
  // Enabling starts a fresh rating. The misses are not reset here because they belong to the
  // round.
  _totalEnemiesKilled = 0;
  _lastStars = 0;
  _lastAccuracy = 0;
  PlayEvents::onBulletMissed.Subscribe<&StarManager::IncrementMissedBullets>(this);
  PlayEvents::enemyDead.Subscribe<&StarManager::IncrementEnemiesKilled>(this);
  LevelManager::OnLevelCompleted.Subscribe<&StarManager::OnCalculateStars>(this);
}

void StarManager::OnDisable() {
  PlayEvents::onBulletMissed.Unsubscribe<&StarManager::IncrementMissedBullets>(this);
  PlayEvents::enemyDead.Unsubscribe<&StarManager::IncrementEnemiesKilled>(this);
  LevelManager::OnLevelCompleted.Unsubscribe<&StarManager::OnCalculateStars>(this);
}

void StarManager::IncrementMissedBullets() {
  if (_round) _round->Missed();
}

void StarManager::IncrementEnemiesKilled() {
  _totalEnemiesKilled += 1;
  bs::Log::Info("_totalEnemiesKilled " + bs::FormatFloat(_totalEnemiesKilled));
}

float StarManager::Accuracy(int budget, float missed) {
  // Kept in float on purpose: the thresholds depend on its rounding. The
  // volatile stores stop the compiler from keeping wider intermediates.
  volatile float total = static_cast<float>(budget);
  // With a budget of 10 and 7 misses, 0.3 in float times 100 lands just above 30, so the ceiling
  // gives 31 and two stars; 8 misses give 20 and one star.
  volatile float a = (total - missed) / total;
  a = a * 100.0f;
  float result = a;
  // A budget of 0 divides by zero: no misses gives NaN, any misses give minus infinity. Both end
  // as 0 here, as does a round with more misses than budget.
  if (std::isnan(result) || !(result > 0.0f)) return 0.0f;
  return std::ceil(result);
}

int StarManager::StarsFor(float accuracy) {
  // Both bounds are exclusive: exactly 60 earns two stars and exactly 30 earns one. Even 0 earns
  // one.
  if (accuracy > 60.0f) return 3;
  if (accuracy > 30.0f) return 2;
  return 1;
}

float StarManager::AccuracyCalculator() {
  const Level* level = _levelManager ? _levelManager->CurrentLevelAsset() : nullptr;
  return Accuracy(level ? level->playerSettings.bulletQuantity : 0, _missedCounter());
}

void StarManager::OnCalculateStars() {
  int remaining = _enemyManager ? _enemyManager->_currentLevelEnemyQuantity() : 0;
  // Of the enemies the round had: the killed and those left. A won round has
  // none left, and a share of nothing would be infinite.
  const float enemies = _totalEnemiesKilled + static_cast<float>(std::max(remaining, 0));
  // Three killed and one left give 75. The figure is only logged; the stars depend on accuracy
  // alone.
  float killFigure = enemies > 0 ? _totalEnemiesKilled / enemies * 100.0f : 0.0f;
  float accuracy = AccuracyCalculator();
  bs::Log::Info("Accuracy: " + bs::FormatFloat(accuracy) + "% kill rate " + bs::FormatFloat(killFigure) + " " +
                std::to_string(remaining));
  int stars = StarsFor(accuracy);
  // Stored before the calls below, so whatever they reach already reads the new rating.
  _lastStars = stars;
  _lastAccuracy = accuracy;
  if (_levelManager) LevelProgress::RecordStars(_levelManager->RunningLevelNumber(), stars);
  if (_analytics) _analytics->LevelComplete(static_cast<float>(stars), accuracy);
  UpdateStarsUI(stars);
}

void StarManager::UpdateStarsUI(int numberOfStars) {
  if (!_uiManager) return;
  for (std::size_t i = 0; i < _uiManager->_star.size(); ++i) {
    bs::GameObject* star = _uiManager->_star[i].get();
    if (!star) continue;
    // The earned ones pop in one by one once the panel shows.
    if (static_cast<int>(i) >= numberOfStars)
      if (auto* image = star->GetComponent<bs::Image>()) image->color = {0, 0, 0, 1};
  }
  if (bs::Text* misses = _uiManager->_missesTxt.get()) {
    const int n = static_cast<int>(_missedCounter());
    misses->text = n == 0 ? "No misses!" : n == 1 ? "1 miss" : std::to_string(n) + " misses";
  }
  StartRoutine(PopStars(numberOfStars));
}

bs::Routine StarManager::PopStars(int numberOfStars) {
  co_await bs::Wait::Seconds(_firstStarDelay);
  auto* sound = GetComponent<bs::AudioSource>();
  for (int i = 0; _uiManager && i < numberOfStars && i < static_cast<int>(_uiManager->_star.size()); ++i) {
    // The wait comes before the empty-slot check, so a missing star leaves a gap and the later
    // ones keep their times. By default the third star comes about 1.2 s after the start: 0.5 + 2
    // * 0.35.
    if (i > 0) co_await bs::Wait::Seconds(_starInterval);
    if (!_uiManager) co_return;
    bs::GameObject* star = _uiManager->_star[static_cast<std::size_t>(i)].get();
    if (!star) continue;
    star->SetActive(true);
    if (sound && _starPopClip) sound->PlayOneShot(_starPopClip);
    StartRoutine(Pop(star));
  }
}

// In large, settling to its own size.
bs::Routine StarManager::Pop(bs::Ref<bs::GameObject> star) {
  const bs::Vec3 size = star->transform().localScale();
  for (float t = 0; t < kPopSeconds; t += bs::Time::DeltaTime()) {
    // The factor falls in a straight line from 1.5 at the start to 1.25 halfway and towards 1 at
    // the end.
    star->transform().SetLocalScale(size * (1.5f - 0.5f * t / kPopSeconds));
    co_await bs::Wait::NextFrame();
    // The star may be destroyed during the wait, so it is tested before the next use.
    if (!star) co_return;
  }
  // The loop's last step falls short of the full time, so the exact size is set here.
  star->transform().SetLocalScale(size);
}

}  // namespace KX
