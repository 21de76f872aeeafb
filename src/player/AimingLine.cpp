/*
 * Keeps an origin and, for each new target, draws a line of fixed length from it and moves the
 * marker to the end. The origin must be set first, since changing it redraws nothing.
 */
#include "player/AimingLine.h"

#include <cmath>

#include "platform/render/LineRenderer.h"
#include "platform/render/SpriteRenderer.h"

namespace KX {

void AimingLine::Start() { _lineRenderer = GetComponent<bs::LineRenderer>(); }

void AimingLine::SetOriginLinePos(bs::Vec2 origin) { _originPosition = {origin.x, origin.y, 0}; }

void AimingLine::SetAimingLinePos(bs::Vec3 target) {
  const bs::Vec3 o = _originPosition;
  const bs::Vec3 d{target.x - o.x, target.y - o.y, 0};
  const float length = std::sqrt(d.x * d.x + d.y * d.y);
  // From (0, 0) toward (3, 4), u is (0.6, 0.8) and the end at distance 50 is (30, 40). The
  // threshold avoids dividing by zero.
  const bs::Vec3 u = length > 0.00001f ? d * (1.0f / length) : bs::Vec3{};
  const bs::Vec3 end = o + u * extendDistance;
  if (_lineRenderer) {
    if (_lineRenderer->positionCount() < 2) _lineRenderer->SetPositionCount(2);
    _lineRenderer->SetPosition(0, o);
    _lineRenderer->SetPosition(1, end);
  }
  AimSprite(end);
}

void AimingLine::AimSprite(bs::Vec3 position) {
  if (bs::SpriteRenderer* marker = _sp.get()) marker->transform().SetPosition({position.x, position.y, 0});
}

}  // namespace KX
