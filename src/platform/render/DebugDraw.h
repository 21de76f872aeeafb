#pragma once

#include <span>

#include "platform/core/Math.h"

namespace bs {

struct DebugLine {
  Vec2 a, b;  // world units
  Color color{0.2f, 1.0f, 0.3f, 1};
};

// Queues line segments in world space to be drawn over the world in the next
// rendered frame only (physics' debug view sends its shapes every frame).
void DrawDebugLines(std::span<const DebugLine> lines);

// Render side: what was queued since the last frame; cleared after drawing.
std::span<const DebugLine> QueuedDebugLines();
void ClearDebugLines();

}  // namespace bs
