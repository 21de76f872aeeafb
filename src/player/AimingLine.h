#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "player/AimingLinePath.h"

namespace bs {
class LineRenderer;
class SpriteRenderer;
}  // namespace bs

namespace KX {

class AimingLineDots;

// The drawn aim guide, as the settings choose it: the bounce guide, a dotted
// path of the bullet to its first contact and on to its second with the aim
// marker on the first, or the straight line, a fixed length from the muzzle
// point toward the finger with the marker at its far end. It shows only while
// its object is active; without a dotted renderer it is always the line.
class AimingLine : public bs::Component {
 public:
  enum class Guide { Bounce, Line };

  bs::Ref<bs::SpriteRenderer> _sp;  // the aim marker; never rotated
  float extendDistance = 50.0f;     // world units, length of the straight line
  float reach = 40.0f;              // world units, the longest leg of the bounce guide

  void Start() override;
  // Takes up the guide the settings hold: the object is switched on at each touch.
  void OnEnable() override;

  void SetOriginLinePos(bs::Vec2 origin);
  // Redraws the guide from the origin toward `target`; a target on the origin
  // collapses it and the marker onto the origin.
  void SetAimingLinePos(bs::Vec3 target);

  Guide guide() const { return guide_; }
  // The last guide drawn (kept when the object is switched off); empty before the first.
  const AimingLinePath& path() const { return path_; }

 private:
  void AimSprite(bs::Vec3 position);
  void FindBullet();

  bs::LineRenderer* _lineRenderer = nullptr;  // same object; looked up on the first frame
  AimingLineDots* _dots = nullptr;            // same object; looked up on the first frame
  bs::Vec3 _originPosition;                   // world units, z always 0
  Guide guide_ = Guide::Bounce;
  AimingLinePath path_;
  AimingLinePath::Bullet bullet_;
  bool bulletFound_ = false;
};

}  // namespace KX
