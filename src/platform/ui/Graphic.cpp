/*
 * Keeps the address of every living Graphic in one set, filled by the constructor and emptied by
 * the destructor, so that Of can answer by a lookup.
 */
#include "platform/ui/Graphic.h"

#include <unordered_set>

#include "platform/core/Transform.h"
#include "platform/ui/UIRect.h"

namespace bs {
namespace {
std::unordered_set<const Component*>& Graphics() {
  static std::unordered_set<const Component*> all;
  return all;
}
}  // namespace

Graphic::Graphic() { Graphics().insert(this); }
Graphic::~Graphic() { Graphics().erase(this); }

Graphic* Graphic::Of(Component& component) {
  // Only graphics enter the set, so being in it proves the type that static_cast needs.
  return Graphics().contains(&component) ? static_cast<Graphic*>(&component) : nullptr;
}

Color Graphic::drawColor() const {
  return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a};
}

UIRect* Graphic::rectTransform() const {
  if (UIRect* r = rect_.get()) return r;
  rect_ = GetComponent<UIRect>();
  return rect_.get();
}

bool Graphic::ContainsScreenPoint(Vec2 screen) const {
  UIRect* r = rectTransform();
  if (!r) return false;
  // The inverse transform brings the point into the element's own units, where rect() is given.
  return r->rect().Contains(transform().InverseTransformPoint(screen));
}

}  // namespace bs
