/*
 * Joins neighbouring local points, shifted by the offset, into edges in the body's frame; fewer
 * than two points emit nothing.
 */
#include "platform/physics/EdgeCollider2D.h"

#include "platform/physics/ShapeSink.h"

namespace bs {

void EdgeCollider2D::SetPoints(std::vector<Vec2> points) {
  points_ = std::move(points);
  ShapeChanged();
}

void EdgeCollider2D::EmitShapes(const Affine2& toBody, ShapeSink& sink) const {
  for (std::size_t i = 1; i < points_.size(); ++i)
    sink.AddEdge(toBody.Apply(points_[i - 1] + offset()), toBody.Apply(points_[i] + offset()));
}

}  // namespace bs
