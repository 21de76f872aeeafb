/*
 * Passes a rectangle to physics as four transformed corners, so that rotation and skew from
 * parents reach the polygon.
 */
#include "platform/physics/BoxCollider2D.h"

#include "platform/physics/ShapeSink.h"

namespace bs {

void BoxCollider2D::SetSize(Vec2 size) {
  size_ = size;
  ShapeChanged();
}

void BoxCollider2D::EmitShapes(const Affine2& toBody, ShapeSink& sink) const {
  // Half extents: a size of (2, 1) puts the corners 1 and 0.5 from the offset.
  Vec2 h = size_ * 0.5f, o = offset();
  Vec2 corners[4] = {toBody.Apply(o + Vec2{-h.x, -h.y}), toBody.Apply(o + Vec2{h.x, -h.y}),
                     toBody.Apply(o + Vec2{h.x, h.y}), toBody.Apply(o + Vec2{-h.x, h.y})};
  sink.AddPolygon(corners, 4);
}

}  // namespace bs
