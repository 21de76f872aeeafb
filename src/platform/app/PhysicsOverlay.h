#pragma once

#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/DebugDraw.h"

namespace bs {

class PhysicsSystem;

// Draws the physics debug view (collider outlines, joints, contact points)
// over the world while it is switched on; F3 switches it in the window.
class PhysicsOverlay final : public EngineSystem {
 public:
  explicit PhysicsOverlay(PhysicsSystem& physics) : physics_(physics) {}
  void Toggle();
  void SetEnabled(bool on);
  bool enabled() const;
  void AfterLateUpdate() override;

 private:
  PhysicsSystem& physics_;
  std::vector<DebugLine> lines_;
};

}  // namespace bs
