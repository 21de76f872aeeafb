/*
 * Works out a graphic's drawn colour and its hit test. Colour and tint multiply per channel, so
 * two alphas of 0.5 draw at 0.25.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/Transform.h"
#include "platform/ui/UIRect.h"

namespace bs {

Color Graphic::drawColor() const {
  return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a};
}

UIRect* Graphic::rectTransform() const { return GetComponent<UIRect>(); }

bool Graphic::ContainsScreenPoint(Vec2 screen) const {
  UIRect* r = rectTransform();
  if (!r) return false;
  return r->rect().Contains(transform().InverseTransformPoint(screen));
}

}  // namespace bs
