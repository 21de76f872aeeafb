#pragma once

#include "platform/core/Math.h"

namespace bs {

// Receives a collider's geometry, already in its body's frame (metres).
// Each piece becomes one fixture.
class ShapeSink {
 public:
  virtual void AddCircle(Vec2 center, float radius) = 0;
  // Convex, 3 to 8 points, either winding.
  virtual void AddPolygon(const Vec2* points, int count) = 0;
  virtual void AddEdge(Vec2 a, Vec2 b) = 0;

 protected:
  ~ShapeSink() = default;
};

}  // namespace bs
