/*
 * Passes a circle to physics with its centre transformed and its radius scaled.
 */
#include "platform/physics/CircleCollider2D.h"

#include <algorithm>

#include "platform/physics/ShapeSink.h"

namespace bs {

void CircleCollider2D::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

void CircleCollider2D::EmitShapes(const Affine2& toBody, ShapeSink& sink) const {
  // Lengths of the transformed x and y axes: a scale of (2, 3) gives 3, so radius 0.5 becomes 1.5.
  float scale = std::max(Vec2{toBody.a, toBody.b}.Length(), Vec2{toBody.c, toBody.d}.Length());
  sink.AddCircle(toBody.Apply(offset()), radius_ * scale);
}

}  // namespace bs
