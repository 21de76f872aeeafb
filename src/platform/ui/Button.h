#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/WiredEvent.h"

namespace bs {

class Graphic;

// A control that runs its click handlers when the pointer is pressed and
// released on it. It needs a raycast-target graphic on its object or a child
// to be hit. While pressed it tints its graphic; a non-interactable button
// is tinted as disabled and ignores the pointer.
class Button : public Component {
 public:
  // Wired calls from the scene data, then handlers added in code.
  WiredEvent onClick;
  bool interactable = true;
  Color normalColor = Color::White();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  // The graphic that shows the state: the Graphic on this object unless set.
  Graphic* targetGraphic() const;
  void SetTargetGraphic(Graphic* graphic) { target_ = graphic; }

  bool isPressed() const { return pressed_; }

  // UI system side.
  void SetPressed(bool pressed) { pressed_ = pressed; }
  void Click();
  void LateUpdate() override;
  void OnDisable() override;

 private:
  Ref<Graphic> target_;
  bool pressed_ = false;
};

}  // namespace bs
