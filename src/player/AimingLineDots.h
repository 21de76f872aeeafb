#pragma once

#include <span>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Renderer.h"

namespace KX {

// A dotted path through a few points, each dot ringed in a dark outline so
// that it reads on every backdrop, light or dark. The first leg is drawn at
// full strength and the legs after it fade, with a larger dot at each turn:
// the aim guide's and the hint's look.
class AimingLineDots : public bs::Renderer {
 public:
  float spacing = 0.3f;    // world units between dot centres
  float diameter = 0.1f;   // world units
  float outline = 0.035f;  // world units of outline around each dot
  float turnScale = 1.9f;  // a turn's dot against a plain one
  float fadeTo = 0.3f;     // the last point's opacity against the first leg's
  bs::Color color{1, 1, 1, 0.95f};
  bs::Color outlineColor{0.05f, 0.05f, 0.1f, 0.75f};
  float scale = 1;  // of every dot, for a pulse

  AimingLineDots();

  void SetPoints(std::span<const bs::Vec2> points);
  std::span<const bs::Vec2> points() const { return points_; }

  void Draw(bs::Painter& painter) override;

 private:
  void Dot(bs::Painter& painter, bs::Vec2 at, float size, float opacity) const;

  std::vector<bs::Vec2> points_;  // world units
};

}  // namespace KX
