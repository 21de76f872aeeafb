#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace bs {
class LineRenderer;
class SpriteRenderer;
}  // namespace bs

namespace KX {

// The drawn aim line: a fixed length from the muzzle point toward the finger,
// with the aim marker at its far end. It shows only while its object is active.
class AimingLine : public bs::Component {
 public:
  bs::Ref<bs::SpriteRenderer> _sp;  // the aim marker; never rotated
  float extendDistance = 50.0f;     // world units, length of the drawn line

  void Start() override;

  void SetOriginLinePos(bs::Vec2 origin);
  // Redraws the line from the origin toward `target`; a target on the origin
  // collapses line and marker onto it.
  void SetAimingLinePos(bs::Vec3 target);

 private:
  void AimSprite(bs::Vec3 position);

  bs::LineRenderer* _lineRenderer = nullptr;  // same object; looked up on the first frame
  bs::Vec3 _originPosition;                   // world units, z always 0
};

}  // namespace KX
