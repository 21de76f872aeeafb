#pragma once

#include "platform/core/Component.h"

namespace bs {
class Rigidbody2D;
}

namespace KX {

class BoulderVFXSFX;

// Everything that may hang on a hinge joint: barrels and boulders. A wired
// event can let one go with Detach.
class HungObjectsBase : public bs::Component {
 public:
  // Leaves the parent, keeping its place in the world, and switches its own
  // hinge joint off.
  virtual void Detach();

 protected:
  bs::Rigidbody2D* _rb = nullptr;        // own body; set when enabled
  BoulderVFXSFX* _boulderSFX = nullptr;  // boulders only
};

}  // namespace KX
