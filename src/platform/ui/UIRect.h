#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace bs {

class Canvas;

// A rectangle in an element's own layout units: x, y is its bottom-left
// corner relative to the element's pivot.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  constexpr bool operator==(const Rect&) const = default;
};

// Places a UI element inside its parent's rectangle. The anchors are
// fractions of the parent's rectangle (equal anchors pin a point, different
// ones stretch); the pivot is the element's own origin as a fraction of its
// size; anchoredPosition is the pivot's offset from the anchors, and
// sizeDelta what the size adds to the anchors' span (the size itself for
// pinned anchors). Layout units are those of the canvas's reference layout.
//
// The layout writes the element's local position. Something else moving the
// transform (a tween) moves anchoredPosition with it at the next layout. A
// layout that would change nothing (the usual frame) writes nothing.
class UIRect : public Component {
 public:
  UIRect();
  ~UIRect() override;
  UIRect(const UIRect&) = delete;
  UIRect& operator=(const UIRect&) = delete;

  // The component as a rectangle, or null (as Graphic::Of, for the layout's walk).
  static UIRect* Of(Component& component);
  // The object's rectangle, or null.
  static UIRect* On(const GameObject& object);

  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition;     // layout units
  Vec2 sizeDelta{100, 100};  // layout units

  // The element's rectangle in its own layout units, as of the last layout.
  const Rect& rect() const { return rect_; }
  Vec2 size() const { return {rect_.width, rect_.height}; }

  // Computes the rectangle from the parent's and places the transform.
  void Layout();
  // The rectangle of the parent element or canvas, in the parent's units.
  Rect ParentRect() const;

 private:
  // What the last layout was made from.
  struct Inputs {
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect parent;
    bool operator==(const Inputs&) const = default;
  };

  Rect rect_;
  Vec2 written_;
  bool laidOut_ = false;
  Inputs last_;
  // The parent's element or canvas, looked for again only when the parent changes.
  mutable const void* parentSeen_ = nullptr;
  mutable Ref<UIRect> parentRect_;
  mutable Ref<Canvas> parentCanvas_;
};

}  // namespace bs
