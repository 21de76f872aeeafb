#pragma once

#include <string_view>

#include "platform/ui/Graphic.h"

namespace bs {

class Sprite;

// A sprite stretched over the element's rectangle, or a plain colour when it
// has no sprite; tinted by `color`.
class Image : public Graphic {
 public:
  const Sprite* sprite = nullptr;
  bool preserveAspect = false;  // fit the sprite inside the rectangle instead of stretching it

  void SetSprite(std::string_view path);
  void DrawUI(Painter& painter, const Affine2& localToDrawable, const Rect& rect, float pixelsPerUnit) override;
};

}  // namespace bs
