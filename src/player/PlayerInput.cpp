#include "player/PlayerInput.h"

#include "frontend/MenuManager.h"
#include "platform/inject/Container.h"
#include "platform/input/Input.h"
#include "platform/render/Animator.h"
#include "player/PlayerAim.h"
#include "player/PlayerController.h"
#include "round/GameManager.h"
#include "round/LevelManager.h"

namespace KX {

void PlayerInput::Constructor(GameManager* gameManager) { _gameManager = gameManager; }

void PlayerInput::Inject(bs::inject::Container& container) {
  container.Call(this, &PlayerInput::Constructor);
  _menuManager = container.Resolve<MenuManager>();
}

void PlayerInput::Awake() {
  _playerController = GetComponent<PlayerController>();
  _playerAim = GetComponent<PlayerAim>();
}

void PlayerInput::OnEnable() { LevelManager::OnLevelCompleted.Subscribe<&PlayerInput::CanShoot>(this); }

void PlayerInput::OnDisable() { LevelManager::OnLevelCompleted.Unsubscribe<&PlayerInput::CanShoot>(this); }

// Turns shooting off, whatever the name suggests; nothing in this class turns it on again.
void PlayerInput::CanShoot() { _canShoot = false; }

void PlayerInput::HandleInput() {
  const bool touched = bs::Input::touchCount() > 0;
  // Hit-testing the UI costs a walk of every canvas: only a touch that might
  // start or end one needs it. A touch already aiming ends aiming wherever it
  // is let go, over a button or not.
  if (!touched && !_isTouching) return;
  if (!_isTouching && bs::Input::IsPointerOverUI()) return;
  MenuManager* menu = _menuManager.get();
  if (!menu || !menu->_gameStarted()) return;
  if ((_gameManager && _gameManager->_gameOver()) || !_canShoot) {
    // The aim is dropped without a shot; the aim line stays as it is.
    _isTouching = false;
    return;
  }
  if (_isTouching) {
    if (touched && _playerController) {
      bs::Vec2 screen = bs::Input::GetTouch(0).position;
      _playerController->_mouseOrTouchPosition = _playerController->ConvertScreenToWorldPoint({screen.x, screen.y, 0});
    }
    if (_playerAim) _playerAim->AimingLinePos();
  }
  if (!touched) return;
  // Moved, stationary and cancelled phases change nothing: a cancelled touch
  // stays in aim until the next touch's release.
  switch (bs::Input::GetTouch(0).phase) {
    case bs::TouchPhase::Began:
      StartTouch();
      break;
    case bs::TouchPhase::Ended:
      EndTouch();
      break;
    default:
      break;
  }
}

void PlayerInput::StartTouch() {
  _isTouching = true;
  OnTouchBegin.Raise();
}

bool PlayerInput::ReleasedOnSlingshot() const {
  bs::GameObject* muzzle = _playerController ? _playerController->_shootPosition.get() : nullptr;
  if (!muzzle) return false;
  const bs::Vec2 d = _playerController->_mouseOrTouchPosition.xy() - muzzle->transform().position().xy();
  return d.x * d.x + d.y * d.y <= kCancelRadius * kCancelRadius;
}

void PlayerInput::EndTouch() {
  const bool cancelled = _isTouching && ReleasedOnSlingshot();
  _isTouching = false;
  if (!cancelled && _playerController) _playerController->Shoot();
  OnTouchEnd.Raise();
  if (_playerController && _playerController->_animator) _playerController->_animator->SetTrigger("SlingshotIdle");
}

}  // namespace KX
