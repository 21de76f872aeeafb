#pragma once

#include "platform/ui/PointerDownReceiver.h"

namespace KX {

// Remembers that its UI area was pressed, until reset. No screen of the
// content uses it, and no code asks it; it is registered for the screens' makers.
class TouchableArea : public bs::PointerDownReceiver {
 public:
  bool touched = false;

  void OnPointerDown(bs::Vec2 screenPosition) override;
  bool WasTouched() const { return touched; }
  void ResetTouch() { touched = false; }
};

}  // namespace KX
