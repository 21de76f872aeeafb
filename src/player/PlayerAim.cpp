/*
 * Passes the muzzle position and the shooter's aim target to the aim line, doing nothing while a
 * needed object is absent.
 */
#include "player/PlayerAim.h"

#include "platform/inject/Container.h"
#include "player/AimingLine.h"
#include "player/PlayerController.h"

namespace KX {

void PlayerAim::Constructor(AimingLine* aimingLine) { _aimLine = aimingLine; }

void PlayerAim::Inject(bs::inject::Container& container) { container.Call(this, &PlayerAim::Constructor); }

void PlayerAim::Start() { _playerController = GetComponent<PlayerController>(); }

void PlayerAim::UpdateShootPositionTransform() {
  if (!_playerController || !_aimLine) return;
  bs::GameObject* muzzle = _playerController->_shootPosition.get();
  if (!muzzle) return;
  _aimLine->SetOriginLinePos(muzzle->transform().position().xy());
}

void PlayerAim::AimingLinePos() {
  // The origin is refreshed first because the line is drawn from the stored one, which would lag
  // behind a moving muzzle.
  UpdateShootPositionTransform();
  if (_playerController && _aimLine) _aimLine->SetAimingLinePos(_playerController->_mouseOrTouchPosition);
}

}  // namespace KX
