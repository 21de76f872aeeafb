/*
 * Records where an object has been and draws the path as a tapering, fading line. LateUpdate drops
 * expired points from a ring buffer and lays new ones through Push; Draw walks them from the
 * object back to the oldest. Enabling starts empty, so no line reaches back to an earlier place.
 */
#include "platform/render/TrailRenderer.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Painter.h"

namespace bs {
namespace {
Color Mix(Color a, Color b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
}  // namespace

void TrailRenderer::Clear() { first_ = count_ = 0; }

void TrailRenderer::OnEnable() { Clear(); }

const TrailRenderer::Point& TrailRenderer::At(int i) const { return points_[(first_ + i) % kCapacity]; }

void TrailRenderer::Push(Vec2 p, double now) {
  // When full, the oldest point gives way to the new one.
  if (count_ == kCapacity) {
    first_ = (first_ + 1) % kCapacity;
    --count_;
  }
  points_[(first_ + count_) % kCapacity] = {p, now};
  ++count_;
}

void TrailRenderer::LateUpdate() {
  double now = Time::GameTime();
  // Points are stored in order of birth, so the first young one ends the search.
  while (count_ > 0 && now - At(0).born > time) {
    first_ = (first_ + 1) % kCapacity;
    --count_;
  }
  if (!emitting) return;
  Vec2 here = transform().position().xy();
  if (count_ == 0 || Vec2::Distance(At(count_ - 1).position, here) >= minVertexDistance) Push(here, now);
}

void TrailRenderer::Draw(Painter& painter) {
  if (count_ == 0 || time <= 0) return;
  double now = Time::GameTime();
  Vec2 head = transform().position().xy();
  // Newest to oldest, starting at the object itself.
  Vec2 prev = head;
  float prevAge = 0;
  for (int i = count_ - 1; i >= 0; --i) {
    const Point& p = At(i);
    // With time 0.3, a point 0.15 seconds old has age 0.5: halfway between the start and end
    // widths and colours.
    float age = Clamp01(static_cast<float>((now - p.born) / time));
    if (Vec2::Distance(prev, p.position) > 1e-4f)
      painter.DrawWorldLine(prev, p.position, Lerp(startWidth, endWidth, prevAge), Lerp(startWidth, endWidth, age),
                            Mix(startColor, endColor, prevAge), Mix(startColor, endColor, age));
    prev = p.position;
    prevAge = age;
  }
}

}  // namespace bs
