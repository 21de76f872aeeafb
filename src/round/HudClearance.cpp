/*
 * Reports which colliders of a level lie under the HUD's controls, as one sentence, or an empty
 * string when none do. Control rectangles are worked out in layout pixels and converted to world
 * units, while colliders are carried from their object's space into the same world units. Both
 * sides end as upright boxes, so a round or turned shape is judged by the box around it.
 */
#include "round/HudClearance.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/ui/UIRect.h"
#include "round/UIManager.h"

namespace KX {
namespace {

// World units, as the level's camera frames them: the 1080 x 1920 layout of
// the HUD is the view of 10.8 x 19.2 units around the origin.
constexpr float kLayoutPerUnit = 100;
constexpr float kLayoutWidth = 1080, kLayoutHeight = 1920;

using Box = LayoutBox;

}  // namespace

// From the chain of the element's parents' rectangles up to the canvas.
LayoutBox LayoutBoxOf(const bs::GameObject& element) {
  // Gathered from the element upwards and walked in reverse below, since a rectangle can be
  // resolved only once its parent's is known. An ancestor without a UIRect is passed over.
  std::vector<const bs::UIRect*> chain;
  for (const bs::Transform* t = &element.transform(); t; t = t->parent())
    if (const auto* rect = t->gameObject().GetComponent<bs::UIRect>()) chain.push_back(rect);
  Box box{0, 0, kLayoutWidth, kLayoutHeight};
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const bs::UIRect& r = **it;
    const float w = box.x1 - box.x0, h = box.y1 - box.y0;
    const float ax0 = box.x0 + r.anchorMin.x * w, ay0 = box.y0 + r.anchorMin.y * h;
    const float ax1 = box.x0 + r.anchorMax.x * w, ay1 = box.y0 + r.anchorMax.y * h;
    // sizeDelta adds to the span between the anchors: anchors at 0 and 1 in a parent 1080 wide
    // with a delta of -40 give 1040, while two equal anchors leave the delta as the whole width.
    const float width = ax1 - ax0 + r.sizeDelta.x, height = ay1 - ay0 + r.sizeDelta.y;
    // The pivot is placed first and the box laid around it. With both anchors and the pivot at 1,
    // a position of -20 and a width of 100, px is 1080 - 20 = 1060 and the box runs from 960 to
    // 1060.
    const float px = ax0 + (ax1 - ax0) * r.pivot.x + r.anchoredPosition.x;
    const float py = ay0 + (ay1 - ay0) * r.pivot.y + r.anchoredPosition.y;
    box = {px - width * r.pivot.x, py - height * r.pivot.y, px + width * (1 - r.pivot.x),
           py + height * (1 - r.pivot.y)};
  }
  return box;
}

namespace {

// Moves the origin from the layout's corner to its centre, then scales: x from 960 to 1060 becomes
// 4.2 to 5.2. Y grows upwards on both sides, so nothing is flipped.
Box WorldBox(const Box& layout) {
  return {(layout.x0 - kLayoutWidth / 2) / kLayoutPerUnit, (layout.y0 - kLayoutHeight / 2) / kLayoutPerUnit,
          (layout.x1 - kLayoutWidth / 2) / kLayoutPerUnit, (layout.y1 - kLayoutHeight / 2) / kLayoutPerUnit};
}

// The world box around a collider's outline, its object's placement applied.
std::optional<Box> ColliderBox(const bs::GameObject& o) {
  // Only the first kind found counts, in the order box, circle, polygon.
  std::vector<bs::Vec2> corners;
  if (const auto* box = o.GetComponent<bs::BoxCollider2D>()) {
    const bs::Vec2 c = box->offset(), h{box->size().x / 2, box->size().y / 2};
    corners = {{c.x - h.x, c.y - h.y}, {c.x + h.x, c.y - h.y}, {c.x + h.x, c.y + h.y}, {c.x - h.x, c.y + h.y}};
  } else if (const auto* circle = o.GetComponent<bs::CircleCollider2D>()) {
    const bs::Vec2 c = circle->offset();
    const float r = circle->radius();
    // The square around the circle is what gets turned later, so at 45 degrees a radius of 1
    // yields a box reaching about 1.41 from the centre.
    corners = {{c.x - r, c.y - r}, {c.x + r, c.y - r}, {c.x + r, c.y + r}, {c.x - r, c.y + r}};
  } else if (const auto* polygon = o.GetComponent<bs::PolygonCollider2D>()) {
    for (bs::Vec2 p : polygon->points()) corners.push_back({p.x + polygon->offset().x, p.y + polygon->offset().y});
  }
  // Also catches a polygon without points, which would otherwise return the inverted box that the
  // loop below starts from.
  if (corners.empty()) return std::nullopt;
  const bs::Affine2 toWorld = o.transform().LocalToWorld();
  // Starts inside out so that the first corner sets all four sides.
  Box b{1e9f, 1e9f, -1e9f, -1e9f};
  for (bs::Vec2 p : corners) {
    const bs::Vec2 w = toWorld.Apply(p);
    b = {std::min(b.x0, w.x), std::min(b.y0, w.y), std::max(b.x1, w.x), std::max(b.y1, w.y)};
  }
  return b;
}

void Collect(bs::GameObject& o, std::vector<const bs::GameObject*>& out) {
  out.push_back(&o);
  for (bs::Transform* child : o.transform().children()) Collect(child->gameObject(), out);
}

bool UnderCanvas(const bs::GameObject& o) {
  for (const bs::Transform* t = &o.transform(); t; t = t->parent())
    if (t->gameObject().GetComponent<bs::UIRect>()) return true;
  return false;
}

// In map pixels (origin top left, 100 to the unit), as a designer places them.
std::string Shown(const Box& b) {
  auto px = [](float v) { return std::to_string(static_cast<int>(std::lround(v))); };
  // Map y runs downwards, so the box's top edge, y1, gives the smaller number and comes first:
  // world y 8 to 9 is shown as 60 to 160.
  return "(x " + px(b.x0 * kLayoutPerUnit + kLayoutWidth / 2) + " to " + px(b.x1 * kLayoutPerUnit + kLayoutWidth / 2) +
         ", y " + px(kLayoutHeight / 2 - b.y1 * kLayoutPerUnit) + " to " +
         px(kLayoutHeight / 2 - b.y0 * kLayoutPerUnit) + " px)";
}

}  // namespace

std::string HudClearanceProblem(const UIManager& hud) {
  const bs::GameObject* controls = hud._gameUI.get();
  if (!controls) return "";
  struct Control {
    std::string name;
    Box box;
  };
  std::vector<Control> shown;
  // Tests a control's own active flag and not its parents', so the controls are checked even while
  // the panel holding them is hidden.
  for (const bs::Transform* child : controls->transform().children())
    if (child->gameObject().activeSelf() && child->gameObject().GetComponent<bs::UIRect>())
      shown.push_back({child->gameObject().name(), WorldBox(LayoutBoxOf(child->gameObject()))});
  std::string problem;
  std::vector<const bs::GameObject*> objects;
  for (bs::GameObject* root : hud.gameObject().scene().RootObjects()) Collect(*root, objects);
  for (const bs::GameObject* o : objects) {
    // Skipping whatever sits under a UIRect keeps the HUD from being reported against itself.
    if (!o->activeInHierarchy() || UnderCanvas(*o)) continue;
    const std::optional<Box> box = ColliderBox(*o);
    if (!box) continue;
    // An object under two controls gets an entry for each, so one run lists all overlaps.
    for (const Control& c : shown)
      if (box->Overlaps(c.box))
        problem += std::string(problem.empty() ? "" : "; ") + "'" + o->name() + "' " + Shown(*box) + " is under the " +
                   c.name + " " + Shown(c.box);
  }
  if (problem.empty()) return "";
  return hud.gameObject().scene().name() + ": " + problem + ": move it clear of the HUD";
}

}  // namespace KX
