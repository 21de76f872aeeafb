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

  void Constructor(LevelManager* levelManager, UIManager* uiManager);
  void Inject(bs::inject::Container& container) override;
  void Start() override;

  bs::Routine IECheckEnemies();
  void CheckAllEnemiesDefeated();

 private:
  bs::Ref<bs::GameObject> _allEnemiesParent;
  LevelManager* _levelManager = nullptr;
  UIManager* _uiManager = nullptr;
};

}  // namespace KX
