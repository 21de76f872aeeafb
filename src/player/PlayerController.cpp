/*
 * Turns a release of the aim into a launched bullet. Input writes the aim target and then calls
 * Shoot, which takes a bullet from the pool, places it at the muzzle and hands it the target and
 * the level's speed.
 */
#include "player/PlayerController.h"

#include "platform/core/Log.h"
#include "platform/inject/Container.h"
#include "platform/render/Animator.h"
#include "player/PlayerAim.h"
#include "player/PlayerBullet.h"
#include "player/PlayerRotateAimManager.h"
#include "player/PlayerSfx.h"
#include "round/GameManager.h"
#include "round/LevelManager.h"
#include "round/ObjectPooling.h"
#include "round/UIManager.h"
#include "shared/Tags.h"

namespace KX {

void PlayerController::Constructor(UIManager* uiManager, ObjectPooling* objectPooling, LevelManager* levelManager,
                                   GameManager* gameManager) {
  _uiManager = uiManager;
  _objectPooling = objectPooling;
  _levelManager = levelManager;
  _gameManager = gameManager;
}

void PlayerController::Inject(bs::inject::Container& container) {
  container.Call(this, &PlayerController::Constructor);
}

void PlayerController::Awake() {
  PlayerBase::Awake();
  _playerSfx = GetComponent<PlayerSfx>();
  _aimManager = GetComponent<PlayerRotateAimManager>();
  _playerAim = GetComponent<PlayerAim>();
}

void PlayerController::Start() {
  // Read once, so later shots keep this level's speed; the bullet itself fetches the level anew at
  // each activation.
  if (_levelManager) _level = _levelManager->CurrentLevelAsset();
}

void PlayerController::Shoot() {
  // Tested before anything is spent: a refused shot leaves the pool and the round's bullet count
  // alone. Without a muzzle the test is skipped and the shot still costs a bullet.
  if (_shootPosition && !PlayerBullet::Direction(_shootPosition->transform().position(), _mouseOrTouchPosition)) {
    bs::Log::Warning("no shot: the aim has no direction from the slingshot");
    return;
  }
  if (_animator) _animator->SetTrigger("SlingshotIdle");
  if (_playerAim) _playerAim->UpdateShootPositionTransform();
  // Activating the bullet raises OnBulletShot, which takes a bullet of the round.
  bs::GameObject* bullet = _objectPooling ? _objectPooling->ActivatePooledObjectByTag(Tags::PlayerBullet) : nullptr;
  // No bullet came out: the shot costs one all the same.
  if (!bullet && _gameManager) _gameManager->round().BulletShot();
  bs::GameObject* muzzle = _shootPosition.get();
  if (bullet && muzzle) {
    // Activation has already reset the bullet, so it is placed and turned upright before the
    // impulse is applied.
    bullet->transform().SetPosition(muzzle->transform().position());
    bullet->transform().SetRotation(0);
    if (auto* shot = bullet->GetComponent<PlayerBullet>()) {
      // With no level the speed is the default of PlayerSettings.
      const PlayerSettings settings = _level ? _level->playerSettings : PlayerSettings{};
      shot->Shoot(_mouseOrTouchPosition, muzzle, static_cast<float>(settings.bulletSpeed));
    }
  }
}

}  // namespace KX
