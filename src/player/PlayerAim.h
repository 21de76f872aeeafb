#pragma once

#include "platform/core/Component.h"

namespace bs::inject {
class Container;
}

namespace KX {

class AimingLine;
class PlayerController;

// Links the shooter with the scene's aim line: the line starts at the muzzle
// point and runs toward the aim target.
class PlayerAim : public bs::Component {
 public:
  void Constructor(AimingLine* aimingLine);
  void Inject(bs::inject::Container& container) override;
  void Start() override;

  // The aim line's origin follows the muzzle point.
  void UpdateShootPositionTransform();
  // Redraws the aim line from the muzzle toward the shooter's aim target.
  void AimingLinePos();

 private:
  PlayerController* _playerController = nullptr;  // same object; looked up on the first frame
  AimingLine* _aimLine = nullptr;
};

}  // namespace KX
