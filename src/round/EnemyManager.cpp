/*
 * Ties the enemies in the scene to the count held by the Round. Start counts them in, the
 * enemyDead event reports each death to the round, and the check routine counts out and completes
 * the level once none are left.
 */
#include "round/EnemyManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/inject/Container.h"
#include "round/GameManager.h"
#include "round/LevelManager.h"
#include "round/UIManager.h"
#include "shared/PlayEvents.h"
#include "shared/Tags.h"

namespace KX {

void EnemyManager::Constructor(LevelManager* levelManager, UIManager* uiManager) {
  _levelManager = levelManager;
  _uiManager = uiManager;
}

void EnemyManager::Inject(bs::inject::Container& container) {
  container.Call(this, &EnemyManager::Constructor);
  // The round is a member of the GameManager, so this pointer is good only as long as that
  // controller lives. It stays null without one, hence the checks before each use.
  if (auto* controller = container.Resolve<GameManager>()) _round = &controller->round();
}

int EnemyManager::_currentLevelEnemyQuantity() const { return _round ? _round->enemiesLeft() : 0; }

void EnemyManager::EnemyDied() {
  if (_round) _round->EnemyDied();
}

void EnemyManager::Start() {
  // The one search by name in the round: a level's map names its enemies'
  // parent, which no composition binds. Found once and kept.
  bs::GameObject* parent = bs::GameObject::Find(Names::AllEnemy);
  _allEnemiesParent = parent;
  if (!parent) {
    bs::Log::Error("no scene object named \"AllEnemy\": the level has no enemies to count");
    if (_round) _round->CountIn(0);
    return;
  }
  // Counts direct children only: enemies grouped under one more object would count as one.
  if (_round) _round->CountIn(parent->transform().childCount());
}

void EnemyManager::OnEnable() { PlayEvents::enemyDead.Subscribe<&EnemyManager::EnemyDied>(this); }

void EnemyManager::OnDisable() { PlayEvents::enemyDead.Unsubscribe<&EnemyManager::EnemyDied>(this); }

bs::Routine EnemyManager::IECheckEnemies() {
  // The count-out comes a frame after the request, so a caller can't expect the count to have
  // changed on return.
  co_await bs::Wait::NextFrame();
  if (!_round) co_return;
  _round->CountOut();
  if (_round->enemiesLeft() <= 0 && _levelManager) _levelManager->LevelComplete();
}

void EnemyManager::CheckAllEnemiesDefeated() { StartRoutine(IECheckEnemies()); }

}  // namespace KX
