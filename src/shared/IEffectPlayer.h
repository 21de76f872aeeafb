#pragma once

#include "platform/core/Math.h"

namespace KX {

// What the bullet asks of the scene's effects manager at a contact: show the
// contact effect and play its sound there. The bullet finds the manager by a
// scene search for a component implementing this; a scene without one shows
// no contact effects.
class IEffectPlayer {
 public:
  virtual ~IEffectPlayer() = default;
  virtual void PlayEffect(bs::Vec3 position) = 0;  // world units, z 0
};

}  // namespace KX
