#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/routine/Routine.h"

namespace bs::inject {
class Container;
}

namespace KX {

class UIManager;
class LevelManager;
class EnemyManager;
class Round;
class IAnalytics;

// Rates a won level with one to three stars by its accuracy: the misses
// measured against the level's bullet budget.
class StarManager : public bs::Component {
 public:
  float _totalEnemiesKilled = 0;  // a whole number held in a float
  bs::AudioClipPtr _starPopClip;  // played as each earned star pops in
  float _firstStarDelay = 0.5f;   // s after the win: the panel is open by then
  float _starInterval = 0.35f;    // s between two stars

  void Constructor(UIManager* uiManager, LevelManager* levelManager, EnemyManager* enemyManager);
  void Inject(bs::inject::Container& container) override;
  // The round's misses, as the float the rating is computed in.
  float _missedCounter() const;
  void OnEnable() override;
  void OnDisable() override;

  // The accuracy percentage, in single precision as the rating has always
  // been computed: budget 10 with 4 misses gives 61, not 60.
  float AccuracyCalculator();
  static float Accuracy(int budget, float missed);
  static int StarsFor(float accuracy);

  // The rating of the won round, for reports; 0 while the round is not rated.
  int lastStars() const { return _lastStars; }
  float lastAccuracy() const { return _lastAccuracy; }

 private:
  IAnalytics* _analytics = nullptr;

  void IncrementMissedBullets();
  void IncrementEnemiesKilled();
  void OnCalculateStars();
  void UpdateStarsUI(int numberOfStars);
  bs::Routine PopStars(int numberOfStars);
  bs::Routine Pop(bs::Ref<bs::GameObject> star);
  static constexpr float kPopSeconds = 0.15f;

  UIManager* _uiManager = nullptr;
  LevelManager* _levelManager = nullptr;
  EnemyManager* _enemyManager = nullptr;
  Round* _round = nullptr;  // the round controller's
  int _lastStars = 0;
  float _lastAccuracy = 0;
};

}  // namespace KX
