/*
 * Turns the physics debug view's current frame into coloured lines after each late update and
 * hands them to DrawDebugLines. The on/off state lives in the debug view itself, so the overlay
 * has no flag of its own that could disagree with it.
 */
#include "platform/app/PhysicsOverlay.h"

#include "platform/core/Log.h"
#include "platform/physics/PhysicsDebugView.h"
#include "platform/physics/PhysicsSystem.h"

namespace bs {
namespace {

Color ColorOf(DebugKind kind) {
  switch (kind) {
    case DebugKind::StaticShape:
      return {0.5f, 0.9f, 0.5f, 1};
    case DebugKind::KinematicShape:
      return {0.5f, 0.6f, 1.0f, 1};
    case DebugKind::DynamicShape:
      return {1.0f, 0.85f, 0.3f, 1};
    case DebugKind::SleepingShape:
      return {0.6f, 0.6f, 0.6f, 1};
    case DebugKind::Trigger:
      return {1.0f, 0.4f, 1.0f, 1};
    case DebugKind::Joint:
      return {0.3f, 0.9f, 0.9f, 1};
    case DebugKind::ContactPoint:
      return {1.0f, 0.2f, 0.2f, 1};
  }
  // Reached only by a value outside the cases above.
  return Color::White();
}

}  // namespace

void PhysicsOverlay::SetEnabled(bool on) {
  physics_.debugView().SetEnabled(on);
  Log::Info(on ? "physics debug view on" : "physics debug view off");
}

void PhysicsOverlay::Toggle() { SetEnabled(!enabled()); }

bool PhysicsOverlay::enabled() const { return physics_.debugView().enabled(); }

void PhysicsOverlay::AfterLateUpdate() {
  if (!enabled()) return;
  const PhysicsDebugFrame& frame = physics_.debugView().frame();
  // The list is rebuilt from scratch each frame, so old shapes do not linger.
  lines_.clear();
  for (const PhysicsDebugLine& l : frame.lines) lines_.push_back({l.from, l.to, ColorOf(l.kind)});
  constexpr float kCross = 0.08f;  // world units: half the arm of a contact point's cross
  for (const PhysicsDebugPoint& p : frame.points) {
    Color c = ColorOf(p.kind);
    // Two diagonals form the cross: a point at (1, 2) gives (0.92, 1.92) to (1.08, 2.08), then
    // (0.92, 2.08) to (1.08, 1.92).
    lines_.push_back({p.position - Vec2{kCross, kCross}, p.position + Vec2{kCross, kCross}, c});
    lines_.push_back({p.position - Vec2{kCross, -kCross}, p.position + Vec2{kCross, -kCross}, c});
  }
  DrawDebugLines(lines_);
}

}  // namespace bs
