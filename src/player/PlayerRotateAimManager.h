#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace KX {

class PlayerController;
class PlayerInput;

// Turns the character's body toward the finger while a touch is aimed, by
// feeding the blend value "RotateAim" (0 to 1) to its animation state machine.
class PlayerRotateAimManager : public bs::Component {
 public:
  bs::Ref<bs::GameObject> _centerOfPlayer;  // pivot of the body rotation
  float _blendParameter = 0.0f;             // the last blend value sent, 0 to 1

  void Start() override;
  void Update() override;

  // Touch 0's screen position with z 0, or (0, 0, 0) when no touch is down.
  static bs::Vec3 GetInputPosition();

 private:
  void UpdateAim();

  PlayerInput* _playerInput = nullptr;            // same object; looked up on the first frame
  PlayerController* _playerController = nullptr;  // same object; looked up on the first frame
};

}  // namespace KX
