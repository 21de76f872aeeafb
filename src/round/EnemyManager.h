#pragma once

#include "platform/core/Component.h"
#include "platform/event/Event.h"
#include "platform/routine/Routine.h"

namespace bs::inject {
class Container;
}

namespace KX {

class LevelManager;
class UIManager;

// Counts the level's enemies (the children of "AllEnemy") and counts them out
// as they die; the last one completes the level.
class EnemyManager : public bs::Component {
 public:
  static inline bs::Event<> onBulletRanOut{"onBulletRanOut"};  // declared for the level data; never raised

  int _currentLevelEnemyQuantity = 0;  // enemies not yet counted out

  // Enemies that have died and wait for their count-out; the round is not
  // decided while any does.
  int dyingEnemies() const { return dyingEnemies_; }

  void Constructor(LevelManager* levelManager, UIManager* uiManager);
  void Inject(bs::inject::Container& container) override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  bs::Routine IECheckEnemies();
  void CheckAllEnemiesDefeated();

 private:
  bs::Ref<bs::GameObject> _allEnemiesParent;
  LevelManager* _levelManager = nullptr;
  UIManager* _uiManager = nullptr;
  int dyingEnemies_ = 0;

  void EnemyDied() { ++dyingEnemies_; }
};

}  // namespace KX
