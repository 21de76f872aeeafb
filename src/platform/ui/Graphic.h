#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace bs {

class Painter;
class UIRect;
struct Rect;

// A visible UI element (image or text) drawn over its UIRect. Raycast
// targets catch the pointer: they make the pointer-over-UI test true and
// take presses for the buttons and pointer-down receivers above them.
class Graphic : public Component {
 public:
  Graphic();
  ~Graphic() override;
  Graphic(const Graphic&) = delete;
  Graphic& operator=(const Graphic&) = delete;

  // The component as a graphic, or null: the UI's walks ask this of every
  // component every frame, where a dynamic_cast (a name compared for each
  // class that does not match) cost more than the rest of the walk.
  static Graphic* Of(Component& component);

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
  mutable Ref<UIRect> rect_;  // looked for until found
};

}  // namespace bs
