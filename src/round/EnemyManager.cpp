/*
 * Takes each death in two steps: the enemyDead event marks an enemy as dying, and IECheckEnemies,
 * a frame later, lowers both counts and completes the level at zero. In between, dyingEnemies
 * keeps GameManager from deciding the round.
 */
#include "round/EnemyManager.h"

#include "enemies/EnemyBase.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/inject/Container.h"
#include "round/LevelManager.h"
#include "round/UIManager.h"
#include "shared/Tags.h"

namespace KX {

void EnemyManager::Constructor(LevelManager* levelManager, UIManager* uiManager) {
  _levelManager = levelManager;
  _uiManager = uiManager;
}

void EnemyManager::Inject(bs::inject::Container& container) { container.Call(this, &EnemyManager::Constructor); }

void EnemyManager::Start() {
  bs::GameObject* parent = bs::GameObject::Find(Names::AllEnemy);
  _allEnemiesParent = parent;
  if (!parent) {
    bs::Log::Error("no scene object named \"AllEnemy\": the level has no enemies to count");
    _currentLevelEnemyQuantity = 0;
    return;
  }
  // Counts direct children only, so an enemy nested deeper would not be included.
  _currentLevelEnemyQuantity = parent->transform().childCount();
}

void EnemyManager::OnEnable() { EnemyBase::enemyDead.Subscribe<&EnemyManager::EnemyDied>(this); }

void EnemyManager::OnDisable() { EnemyBase::enemyDead.Unsubscribe<&EnemyManager::EnemyDied>(this); }

bs::Routine EnemyManager::IECheckEnemies() {
  co_await bs::Wait::NextFrame();
  if (dyingEnemies_ > 0) --dyingEnemies_;
  // The game-over wait checks a won round once more: the count stops at none.
  if (_currentLevelEnemyQuantity > 0) _currentLevelEnemyQuantity -= 1;
  // Also reached when the count was already zero, which GameManager::IEGameOver relies on to
  // finish a won round.
  if (_currentLevelEnemyQuantity <= 0 && _levelManager) _levelManager->LevelComplete();
}

void EnemyManager::CheckAllEnemiesDefeated() { StartRoutine(IECheckEnemies()); }

}  // namespace KX
