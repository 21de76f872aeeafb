#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Renderer.h"

namespace bs {

// A polyline through its points (two for the aim line), its width and
// colour blended from start to end.
class LineRenderer : public Renderer {
 public:
  LineRenderer();

  std::vector<Vec3> positions;  // world units; local to the object unless useWorldSpace
  bool useWorldSpace = true;
  float startWidth = 0.1f;  // world units
  float endWidth = 0.1f;    // world units
  Color startColor = Color::White();
  Color endColor = Color::White();

  int positionCount() const { return static_cast<int>(positions.size()); }
  void SetPositionCount(int count);
  void SetPosition(int index, Vec3 position);
  Vec3 GetPosition(int index) const;

  void Draw(Painter& painter) override;
};

}  // namespace bs
