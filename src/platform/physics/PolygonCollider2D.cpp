/*
 * Turns an outline into convex pieces that Box2D accepts as shapes. The split is done when the
 * outline changes and kept in local units; EmitShapes only places the stored pieces in the body's
 * frame.
 */
#include "platform/physics/PolygonCollider2D.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/PolygonTriangulation.h"
#include "platform/physics/ShapeSink.h"

namespace bs {

PolygonCollider2D::PolygonCollider2D() { Split(); }

void PolygonCollider2D::SetPoints(std::vector<Vec2> points) {
  points_ = std::move(points);
  Split();
  // Split has to come first, since EmitShapes reads the pieces and not the points.
  ShapeChanged();
}

void PolygonCollider2D::Split() {
  pieces_.clear();
  // A Piece has room for eight points. An L of six corners is not convex and becomes four
  // triangles.
  if (points_.size() >= 3 && points_.size() <= 8 && IsConvex(points_)) {
    Piece piece;
    for (Vec2 p : points_) piece.points[static_cast<std::size_t>(piece.count++)] = p;
    pieces_.push_back(piece);
    return;
  }
  std::vector<std::array<Vec2, 3>> triangles;
  if (!Triangulate(points_, triangles)) {
    Log::Warning("PolygonCollider2D: the outline of " + std::to_string(points_.size()) +
                 " points crosses itself or has no area; it takes no part in physics");
    return;
  }
  for (auto& t : triangles) {
    Piece piece;
    piece.points = {t[0], t[1], t[2]};
    piece.count = 3;
    pieces_.push_back(piece);
  }
}

void PolygonCollider2D::EmitShapes(const Affine2& toBody, ShapeSink& sink) const {
  for (const Piece& piece : pieces_) {
    Vec2 placed[8];
    // The offset is added before the transform, so it turns and scales with the points.
    for (int i = 0; i < piece.count; ++i)
      placed[i] = toBody.Apply(piece.points[static_cast<std::size_t>(i)] + offset());
    sink.AddPolygon(placed, piece.count);
  }
}

}  // namespace bs
