#pragma once

#include "platform/core/Component.h"

namespace bs {

// Ends its object a set time after the object is switched on: an effect that
// has played goes back to its pool (deactivated) or, when it is a copy no
// pool tracks, is destroyed. Game time, so a paused game keeps its effects.
class Lifetime : public Component {
 public:
  float seconds = 1.0f;  // s after each switch-on
  bool destroy = false;  // destroy instead of deactivating

  void OnEnable() override { left_ = seconds; }
  void Update() override;

 private:
  float left_ = 0;
};

}  // namespace bs
