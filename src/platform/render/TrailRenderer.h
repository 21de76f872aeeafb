#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Renderer.h"

namespace bs {

// A ribbon left behind a moving object; each point fades out `time` seconds
// after it was laid down.
class TrailRenderer : public Renderer {
 public:
  float time = 0.3f;                // seconds a point lives
  float startWidth = 0.2f;          // world units, at the object
  float endWidth = 0.0f;            // world units, at the oldest point
  float minVertexDistance = 0.05f;  // world units between laid points
  Color startColor = Color::White();
  Color endColor{1, 1, 1, 0};
  bool emitting = true;

  // Forgets the trail (a pooled bullet starting a new flight).
  void Clear();
  int pointCount() const { return count_; }

  void OnEnable() override;
  void LateUpdate() override;
  void Draw(Painter& painter) override;

 private:
  struct Point {
    Vec2 position;
    double born;
  };
  static constexpr int kCapacity = 256;
  void Push(Vec2 p, double now);
  const Point& At(int i) const;  // 0 is the oldest

  Point points_[kCapacity];
  int first_ = 0;
  int count_ = 0;
};

}  // namespace bs
