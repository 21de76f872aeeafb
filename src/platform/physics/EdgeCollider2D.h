#pragma once

#include <vector>

#include "platform/physics/Collider2D.h"

namespace bs {

// An open polyline, solid from both sides (ground lines, ramps).
class EdgeCollider2D final : public Collider2D {
 public:
  const std::vector<Vec2>& points() const { return points_; }
  // At least two points; segments shorter than the engine's tolerance are skipped.
  void SetPoints(std::vector<Vec2> points);

 protected:
  void EmitShapes(const Affine2& toBody, ShapeSink& sink) const override;

 private:
  std::vector<Vec2> points_{{-0.5f, 0.0f}, {0.5f, 0.0f}};  // local units
};

}  // namespace bs
