#pragma once

#include "platform/core/Component.h"

namespace bs::inject {
class Container;
}

namespace KX {

class UIManager;
class LevelManager;
class EnemyManager;

// Rates a won level with one to three stars by its accuracy: the misses
// measured against the level's bullet budget.
class StarManager : public bs::Component {
 public:
  float _missedCounter = 0;  // whole numbers held in floats
  float _totalEnemiesKilled = 0;

  void Constructor(UIManager* uiManager, LevelManager* levelManager, EnemyManager* enemyManager);
  void Inject(bs::inject::Container& container) override;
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
  void IncrementMissedBullets();
  void IncrementEnemiesKilled();
  void OnCalculateStars();
  void UpdateStarsUI(int numberOfStars);

  UIManager* _uiManager = nullptr;
  LevelManager* _levelManager = nullptr;
  EnemyManager* _enemyManager = nullptr;
  int _lastStars = 0;
  float _lastAccuracy = 0;
};

}  // namespace KX
