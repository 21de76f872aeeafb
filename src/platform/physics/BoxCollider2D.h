#pragma once

#include "platform/physics/Collider2D.h"

namespace bs {

// An axis-aligned rectangle in the object's local space, centred on the offset.
class BoxCollider2D final : public Collider2D {
 public:
  Vec2 size() const { return size_; }
  void SetSize(Vec2 size);

 protected:
  void EmitShapes(const Affine2& toBody, ShapeSink& sink) const override;

 private:
  Vec2 size_{1.0f, 1.0f};  // local units
};

}  // namespace bs
