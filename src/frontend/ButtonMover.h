#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/routine/Routine.h"

namespace KX {

// Makes a UI element pulse, growing and shrinking back, for as long as it is shown.
class ButtonMover : public bs::Component {
 public:
  float moveDuration = 0.6f;              // seconds per step of the loop
  bs::Vec2 enlargementScale{1.1f, 1.1f};  // scale at the top of the pulse
  float scaleDuration = 0.5f;             // seconds per scale tween
  bs::Vec3 originalScale{1, 1, 1};        // the element's scale when created

  void Awake() override;
  void OnEnable() override;
  bs::Routine MoveAndHighlightButton();
};

}  // namespace KX
