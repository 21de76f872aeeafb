/*
 * Stores a polyline's points and draws it as separate quads, one per pair of neighbouring points.
 * Width and colour are spread by point index, not by distance along the line.
 */
#include "platform/render/LineRenderer.h"

#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/Painter.h"

namespace bs {
namespace {
Color Mix(Color a, Color b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
}  // namespace

LineRenderer::LineRenderer() { positions.resize(2); }

// A negative count empties the line; added points start at the default position.
void LineRenderer::SetPositionCount(int count) { positions.resize(static_cast<std::size_t>(count < 0 ? 0 : count)); }

void LineRenderer::SetPosition(int index, Vec3 position) {
  if (index < 0 || index >= positionCount()) {
    Log::Error("LineRenderer: point " + std::to_string(index) + " is outside its " + std::to_string(positionCount()) +
               " points");
    return;
  }
  positions[static_cast<std::size_t>(index)] = position;
}

// An index out of range gives a default point without logging, unlike SetPosition.
Vec3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return {};
  return positions[static_cast<std::size_t>(index)];
}

void LineRenderer::Draw(Painter& painter) {
  const int n = positionCount();
  // A single point has no segment, and n - 1 below would be zero.
  if (n < 2) return;
  // Only the points are transformed; widths stay in world units whatever the object's scale.
  Affine2 toWorld = useWorldSpace ? Affine2{} : transform().LocalToWorld();
  for (int i = 0; i + 1 < n; ++i) {
    // Three points give fractions 0, 0.5 and 1, so neighbouring segments meet with equal width and
    // colour.
    float t0 = static_cast<float>(i) / static_cast<float>(n - 1);
    float t1 = static_cast<float>(i + 1) / static_cast<float>(n - 1);
    painter.DrawWorldLine(toWorld.Apply(positions[static_cast<std::size_t>(i)].xy()),
                          toWorld.Apply(positions[static_cast<std::size_t>(i + 1)].xy()),
                          Lerp(startWidth, endWidth, t0), Lerp(startWidth, endWidth, t1), Mix(startColor, endColor, t0),
                          Mix(startColor, endColor, t1));
  }
}

}  // namespace bs
