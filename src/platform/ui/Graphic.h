#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace bs {

class Painter;
class UIRect;
struct Rect;

// A visible UI element (image or text) drawn over its UIRect. Raycast
// targets catch the pointer: they make the pointer-over-UI test true and
// take presses for the buttons and pointer-down receivers above them.
class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;

  // The colour as drawn: `color` times the tint a button gives it.
  Color drawColor() const;
  void SetTint(Color tint) { tint_ = tint; }
  Color tint() const { return tint_; }

  UIRect* rectTransform() const;
  // The point in screen pixels lies inside this element's rectangle.
  bool ContainsScreenPoint(Vec2 screen) const;

  // `localToDrawable` maps the element's layout units to drawable pixels;
  // `pixelsPerUnit` is the canvas's scale (text renders at that size).
  virtual void DrawUI(Painter& painter, const Affine2& localToDrawable, const Rect& rect, float pixelsPerUnit) = 0;

 private:
  Color tint_ = Color::White();
};

}  // namespace bs
