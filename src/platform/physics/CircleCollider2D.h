#pragma once

#include "platform/physics/Collider2D.h"

namespace bs {

// A disc. Under a non-uniform scale it stays round, sized by the larger axis.
class CircleCollider2D final : public Collider2D {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);

 protected:
  void EmitShapes(const Affine2& toBody, ShapeSink& sink) const override;

 private:
  float radius_ = 0.5f;  // local units
};

}  // namespace bs
