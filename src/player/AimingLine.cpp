/*
 * Turns an origin and a finger position into the aim guide, drawn either as dots along a traced
 * path or as one straight line. The guide kind is read when the object is enabled and holds until
 * the next enable. Set the origin before the target, because only SetAimingLinePos redraws.
 */
#include "player/AimingLine.h"

#include <cmath>

#include "frontend/SettingManager.h"
#include "platform/core/Scene.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "player/AimingLineDots.h"
#include "player/PlayerBullet.h"

namespace KX {

void AimingLine::Start() {
  _lineRenderer = GetComponent<bs::LineRenderer>();
  _dots = GetComponent<AimingLineDots>();
}

void AimingLine::OnEnable() { guide_ = SettingManager::AimGuideBounces() ? Guide::Bounce : Guide::Line; }

void AimingLine::SetOriginLinePos(bs::Vec2 origin) { _originPosition = {origin.x, origin.y, 0}; }

void AimingLine::FindBullet() {
  // Until a bullet is found, each bounce redraw searches again and traces with the default disc.
  if (bulletFound_) return;
  // The pool's bullets are inactive until shot; any one of them tells the disc.
  if (const auto* bullet = gameObject().scene().FindObjectOfType<PlayerBullet>(true)) {
    bullet_ = AimingLinePath::BulletOf(bullet->gameObject());
    bulletFound_ = true;
  }
}

void AimingLine::SetAimingLinePos(bs::Vec3 target) {
  const bs::Vec3 o = _originPosition;
  const bs::Vec3 d{target.x - o.x, target.y - o.y, 0};
  const float length = std::sqrt(d.x * d.x + d.y * d.y);
  // A target on the origin gives a zero direction instead of a division by zero.
  const bs::Vec3 u = length > 0.00001f ? d * (1.0f / length) : bs::Vec3{};
  const bool bounce = guide_ == Guide::Bounce && _dots;
  if (bounce) {
    FindBullet();
    path_.Trace(o.xy(), u.xy(), reach, bullet_);
    _dots->SetPoints(path_.points());
  } else {
    // From origin 0, 0 toward 3, 4 the unit vector is 0.6, 0.8, so an extendDistance of 50 ends
    // the line at 30, 40.
    const bs::Vec3 end = o + u * extendDistance;
    path_.Straight(o.xy(), end.xy());
    if (_lineRenderer) {
      if (_lineRenderer->positionCount() < 2) _lineRenderer->SetPositionCount(2);
      _lineRenderer->SetPosition(0, o);
      _lineRenderer->SetPosition(1, end);
    }
  }
  // Exactly one look is enabled, so switching guides leaves no stale drawing of the other.
  if (_dots) _dots->SetEnabled(bounce);
  if (_lineRenderer) _lineRenderer->SetEnabled(!bounce);
  // The marker sits where the shot first turns: the first contact, or the line's end.
  const auto points = path_.points();
  // A trace without a direction holds the origin alone.
  const bs::Vec2 mark = points.size() > 1 ? points[1] : o.xy();
  AimSprite({mark.x, mark.y, 0});
}

void AimingLine::AimSprite(bs::Vec3 position) {
  if (bs::SpriteRenderer* marker = _sp.get()) marker->transform().SetPosition({position.x, position.y, 0});
}

}  // namespace KX
