#pragma once

#include <vector>

#include "platform/core/Math.h"

class b2World;

namespace bs {

enum class DebugKind { StaticShape, KinematicShape, DynamicShape, SleepingShape, Trigger, Joint, ContactPoint };

struct PhysicsDebugLine {
  Vec2 from, to;  // world space
  DebugKind kind;
};

struct PhysicsDebugPoint {
  Vec2 position;  // world space
  DebugKind kind;
};

// Outlines of the world as plain lines and points, for an overlay.
struct PhysicsDebugFrame {
  std::vector<PhysicsDebugLine> lines;
  std::vector<PhysicsDebugPoint> points;
};

// Collects, while switched on, every collider outline, joint and touching
// contact point of the world after each step. Switched off it holds nothing.
class PhysicsDebugView {
 public:
  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  const PhysicsDebugFrame& frame() const { return frame_; }

  // Engine side: refills the frame (the buffers keep their capacity).
  void Collect(const b2World& world);

 private:
  bool enabled_ = false;
  PhysicsDebugFrame frame_;
};

}  // namespace bs
