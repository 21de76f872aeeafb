#pragma once

#include "platform/core/Component.h"
#include "platform/event/Event.h"
#include "platform/routine/Routine.h"

namespace bs::inject {
class Container;
}

namespace KX {

class LevelManager;
class Round;
class UIManager;

// Counts the level's enemies (the children of "AllEnemy") into the round and
// counts them out as they die; the last one completes the level.
class EnemyManager : public bs::Component {
 public:
  // Raised by nothing and heard by nothing: the HUD ends a round out of
  // bullets. Kept as one of the round's named events.
  static inline bs::Event<> onBulletRanOut{"onBulletRanOut"};

  // Enemies not yet counted out, as the round has them.
  int _currentLevelEnemyQuantity() const;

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
  UIManager* _uiManager = nullptr;  // kept, as the game's injection table has it, and not used
  Round* _round = nullptr;          // the round controller's

  void EnemyDied();
};

}  // namespace KX
