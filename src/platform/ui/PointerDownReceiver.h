#pragma once

#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace bs {

// Told when the pointer goes down on its element: the first object, from the
// graphic hit upwards, that has receivers gets the press. Derive and override
// OnPointerDown, or set `onPointerDown`.
class PointerDownReceiver : public Component {
 public:
  std::function<void(Vec2 screenPosition)> onPointerDown;

  virtual void OnPointerDown(Vec2 screenPosition) {
    if (onPointerDown) onPointerDown(screenPosition);
  }
};

}  // namespace bs
