#include "player/AimingLineDots.h"

#include <cmath>

#include "platform/render/Painter.h"

namespace KX {
namespace {
constexpr std::size_t kMostPoints = 8;  // kept without a new allocation while aiming
}

AimingLineDots::AimingLineDots() { points_.reserve(kMostPoints); }

void AimingLineDots::SetPoints(std::span<const bs::Vec2> points) { points_.assign(points.begin(), points.end()); }

void AimingLineDots::Dot(bs::Painter& painter, bs::Vec2 at, float size, float opacity) const {
  bs::Color ring = outlineColor, fill = color;
  ring.a *= opacity;
  fill.a *= opacity;
  painter.DrawWorldDot(at, (size + 2 * outline) * scale, ring);
  painter.DrawWorldDot(at, size * scale, fill);
}

void AimingLineDots::Draw(bs::Painter& painter) {
  if (points_.size() < 2 || spacing <= 0) return;
  // The dots keep their spacing across the turns, so that a bounce reads as one path.
  float start = 0;  // path length before this leg
  for (std::size_t leg = 0; leg + 1 < points_.size(); ++leg) {
    const bs::Vec2 a = points_[leg], b = points_[leg + 1];
    const float length = bs::Vec2::Distance(a, b);
    const bs::Vec2 u = length > 0 ? (b - a) / length : bs::Vec2{};
    const float first = start > 0 ? std::ceil(start / spacing) * spacing - start : spacing;  // none on the muzzle
    for (float s = first; s < length; s += spacing) {
      float opacity = 1;
      if (leg > 0) {
        const float t = (static_cast<float>(leg - 1) + s / length) / static_cast<float>(points_.size() - 2);
        opacity = bs::Lerp(1.0f, fadeTo, t);
      }
      Dot(painter, a + u * s, diameter, opacity);
    }
    start += length;
  }
  for (std::size_t turn = 1; turn + 1 < points_.size(); ++turn) Dot(painter, points_[turn], diameter * turnScale, 1);
  // Dots are batched until flushed; on a GPU renderer nothing else sends them.
  painter.FlushDots();
}

}  // namespace KX
