#pragma once

#include "platform/event/Event.h"
#include "platform/routine/Routine.h"
#include "shared/CharacterBase.h"
#include "shared/PlayEvents.h"

namespace bs {
class Collider2D;
namespace inject {
class Container;
}
}  // namespace bs

namespace KX {

class CharacterDialogue;
class CoinManager;
class EnemyManager;
class EnemySFX;
class LevelManager;
class ObjectPooling;

// What every enemy shares: it dies when the bullet or a killing prop touches
// it, earns the round its coins, gives way to a ghost and is counted out; while
// alive it gloats at missed shots and laughs when the player hits himself.
// Needs a CharacterDialogue and an EnemySFX on its own object.
class EnemyBase : public CharacterBase {
 public:
  static inline bs::Event<>& enemyDead =
      PlayEvents::enemyDead;  // raised at each death, before the enemy counts as dead

  int missedShots = 0;                 // misses seen since the last laugh
  int _killedEnemyCoinRate = 2;        // coins the round earns per kill
  float _dialogeDisappearTime = 4.5f;  // seconds a reaction bubble stays, on average (4 to 5)

  // The game's injection table hands it the level manager too; it needs none.
  void Construct(LevelManager* levelManager, ObjectPooling* objectPooling, EnemyManager* enemyManager,
                 CoinManager* coin);
  void Inject(bs::inject::Container& container) override;

  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter2D(bs::Collider2D& other) override;

  // Called by its own contact rule and by a TNT blast; only the first call acts.
  void Die() override;

 protected:
  EnemySFX* _enemySFX = nullptr;           // same object; looked up when enabled
  CharacterDialogue* _dialogue = nullptr;  // same object; looked up when enabled

 private:
  void OnBulletMissed();
  void OnSelfShot();
  bs::Routine IEBulletMissed();
  bs::Routine IEDead();

  CoinManager* _coinManager = nullptr;
  EnemyManager* _enemyManager = nullptr;
  ObjectPooling* _objectPooling = nullptr;
  bool warnedMissing_ = false;
};

}  // namespace KX
