#pragma once

#include <array>
#include <vector>

#include "platform/physics/Collider2D.h"

namespace bs {

// A closed outline. Convex outlines of up to eight points make one shape;
// others are split into triangles.
class PolygonCollider2D final : public Collider2D {
 public:
  PolygonCollider2D();

  const std::vector<Vec2>& points() const { return points_; }
  // A simple outline in either winding. One that cannot be split (crossing
  // edges, no area) is logged and takes no part in physics.
  void SetPoints(std::vector<Vec2> points);
  int pieceCount() const { return static_cast<int>(pieces_.size()); }

 protected:
  void EmitShapes(const Affine2& toBody, ShapeSink& sink) const override;

 private:
  struct Piece {
    std::array<Vec2, 8> points;
    int count = 0;
  };
  void Split();

  std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};  // local units
  std::vector<Piece> pieces_;
};

}  // namespace bs
