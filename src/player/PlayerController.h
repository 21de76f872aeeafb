#pragma once

#include "platform/core/Math.h"
#include "player/PlayerBase.h"
#include "shared/IShooter.h"

namespace bs::inject {
class Container;
}

namespace KX {

class GameManager;
class LevelManager;
class ObjectPooling;
class PlayerAim;
class PlayerRotateAimManager;
class PlayerSfx;
class UIManager;
struct Level;

// The slingshot: one pooled bullet per release, from the muzzle point toward
// the aim target, and one bullet less for the round, pool or no pool.
class PlayerController : public PlayerBase, public IShooter {
 public:
  bs::Ref<bs::GameObject> _shootPosition;  // the muzzle point; the aim line starts there
  bs::Vec3 _mouseOrTouchPosition;          // world units, z 0: the aim target, written by input

  void Constructor(UIManager* uiManager, ObjectPooling* objectPooling, LevelManager* levelManager,
                   GameManager* gameManager);
  void Inject(bs::inject::Container& container) override;
  void Awake() override;
  void Start() override;

  void Shoot() override;

 private:
  PlayerSfx* _playerSfx = nullptr;
  PlayerRotateAimManager* _aimManager = nullptr;
  PlayerAim* _playerAim = nullptr;
  UIManager* _uiManager = nullptr;
  ObjectPooling* _objectPooling = nullptr;
  LevelManager* _levelManager = nullptr;
  GameManager* _gameManager = nullptr;
  const Level* _level = nullptr;  // fetched on the first frame
};

}  // namespace KX
