/*
 * Collects line segments in one shared list until the render side clears it.
 */
#include "platform/render/DebugDraw.h"

#include <vector>

namespace bs {
namespace {
std::vector<DebugLine>& Queue() {
  static std::vector<DebugLine> lines;
  return lines;
}
}  // namespace

void DrawDebugLines(std::span<const DebugLine> lines) { Queue().insert(Queue().end(), lines.begin(), lines.end()); }
// The span views the list itself, so queueing or clearing can invalidate it.
std::span<const DebugLine> QueuedDebugLines() { return Queue(); }
void ClearDebugLines() { Queue().clear(); }

}  // namespace bs
