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
  float _blendParameter = 0.0f;            // the last blend value sent, 0 to 1

  void Start() override;
  void Update() override;

  // Touch 0's screen position with z 0, or (0, 0, 0) when no touch is down.
  static bs::Vec3 GetInputPosition();
  // The blend value for a finger at `world` around `pivot`: 0 with the finger
  // straight below, a quarter turn per quarter, counter-clockwise from there;
  // a mirrored character reads the circle the other way round.
  static float BlendValue(bs::Vec3 world, bs::Vec3 pivot, bool mirrored);

 private:
  void UpdateAim();

  PlayerInput* _playerInput = nullptr;            // same object; looked up on the first frame
  PlayerController* _playerController = nullptr;  // same object; looked up on the first frame
};

}  // namespace KX
