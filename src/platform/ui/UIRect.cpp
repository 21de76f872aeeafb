/*
 * Resolves an element's anchors, pivot and offsets against its parent's rectangle and writes the
 * result to the transform. Layout reads the parent's rect as of that parent's last layout, so
 * parents must be laid out before their children. A registry of live instances lets Of recognise a
 * component by its address.
 */
#include "platform/ui/UIRect.h"

#include <unordered_set>

#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"

namespace bs {
namespace {
std::unordered_set<const Component*>& Rects() {
  static std::unordered_set<const Component*> all;
  return all;
}
}  // namespace

UIRect::UIRect() { Rects().insert(this); }
UIRect::~UIRect() { Rects().erase(this); }

UIRect* UIRect::Of(Component& component) {
  return Rects().contains(&component) ? static_cast<UIRect*>(&component) : nullptr;
}

UIRect* UIRect::On(const GameObject& object) {
  for (auto& c : object.components())
    if (UIRect* r = Of(*c)) return r;
  return nullptr;
}

Rect UIRect::ParentRect() const {
  Transform* parent = transform().parent();
  if (!parent) return {};
  // With neither an element nor a canvas found, the search repeats on every call, so one added
  // later is still picked up.
  if (parent != parentSeen_ || (!parentRect_.get() && !parentCanvas_.get())) {
    // Looked for once per parent, not in every layout.
    parentSeen_ = parent;
    parentRect_ = On(parent->gameObject());
    parentCanvas_ = parentRect_.get() ? nullptr : parent->gameObject().GetComponent<Canvas>();
  }
  if (UIRect* r = parentRect_.get()) return r->rect();
  if (Canvas* c = parentCanvas_.get(); c && c->isRootCanvas()) {
    Vec2 ref = c->referenceResolution;
    return {-ref.x * 0.5f, -ref.y * 0.5f, ref.x, ref.y};
  }
  return {};
}

void UIRect::Layout() {
  Rect parent = ParentRect();
  const Inputs inputs{anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, parent};
  if (laidOut_ && inputs == last_ && transform().localPosition().xy() == written_) return;
  Vec2 lo{parent.x + parent.width * anchorMin.x, parent.y + parent.height * anchorMin.y};
  Vec2 hi{parent.x + parent.width * anchorMax.x, parent.y + parent.height * anchorMax.y};
  Vec2 size = hi - lo + sizeDelta;
  // With a parent from x -100 to 100, anchors 0 and 1, sizeDelta -20 and pivot 0.5, size is 180,
  // anchorRef 0 and the rect starts at -90.
  Vec2 anchorRef{lo.x + (hi.x - lo.x) * pivot.x, lo.y + (hi.y - lo.y) * pivot.y};

  Vec3 local = transform().localPosition();
  // An outside move overrides any change made to anchoredPosition since the last layout; compare
  // before written_ is replaced.
  if (laidOut_ && local.xy() != written_) anchoredPosition = local.xy() - anchorRef;
  written_ = anchorRef + anchoredPosition;
  transform().SetLocalPosition({written_, local.z});
  laidOut_ = true;
  rect_ = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  // Built afresh because anchoredPosition may have changed since inputs was taken.
  last_ = {anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, parent};
}

}  // namespace bs
