/*
 * Runs the UI's frame in two steps: PollInput lays out the live canvases and feeds touch 0 to
 * them, and Draw lays them out again, sorts them and paints their graphics. Hit testing and
 * painting share one tree walk, so the graphic painted last is also the one a touch finds. A press
 * is remembered in pressed_ from the touch's beginning until it ends, is canceled or disappears.
 */
#include "platform/ui/UISystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Painter.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerDownReceiver.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"

namespace bs {
namespace {
void LayoutTree(Transform& t) {
  if (!t.gameObject().activeSelf()) return;
  // The element comes before its children, since their layout reads its fresh rect. An object
  // without a UIRect is passed through, and its children are still visited.
  if (UIRect* r = UIRect::On(t.gameObject())) r->Layout();
  for (Transform* child : t.children()) LayoutTree(*child);
}

// Root canvases only: a nested one is drawn and hit as part of its root's tree.
bool Live(const Canvas* c) { return c->isActiveAndEnabled() && c->isRootCanvas(); }

// Visits the graphics of a canvas in drawing order (parents before children,
// earlier siblings first).
template <class Visit>
void VisitGraphics(Transform& t, Visit& visit) {
  GameObject& o = t.gameObject();
  // An inactive object hides its whole subtree, while a disabled graphic is skipped alone and its
  // children are still visited.
  if (!o.activeSelf()) return;
  for (auto& c : o.components())
    if (Graphic* g = Graphic::Of(*c); g && g->enabled()) visit(*g);
  for (Transform* child : t.children()) VisitGraphics(*child, visit);
}
}  // namespace

UISystem::UISystem(RenderSystem* render) : render_(render) {
  canvases_.reserve(16);
  prepared_.reserve(16);
  receivers_.reserve(8);
  if (render_) render_->AddPass(*this);
  Input::SetPointerOverUITest([](Vec2 p) { return UISystem::IsPointerOverUI(p); });
}

UISystem::~UISystem() {
  if (render_) render_->RemovePass(*this);
  Input::SetPointerOverUITest(nullptr);
}

void UISystem::LayoutAll() {
  for (Canvas* c : Canvas::All()) {
    if (!Live(c)) continue;
    // The canvas is fitted before its children are placed in it; world-space canvases keep their
    // own transform.
    if (!c->worldSpace) c->FitToScreen();
    for (Transform* child : c->transform().children()) LayoutTree(*child);
  }
}

Graphic* UISystem::Raycast(Vec2 screen) {
  Graphic* hit = nullptr;
  int hitOrder = 0;
  for (Canvas* c : Canvas::All()) {
    // Only a strictly lower order is skipped, so on equal orders the later canvas wins, matching
    // the drawing order. With orders 0, 5, 5 a hit in the third replaces one in the second.
    if (!Live(c) || c->worldSpace || (hit && c->sortingOrder < hitOrder)) continue;
    auto visit = [&](Graphic& g) {
      if (g.raycastTarget && g.ContainsScreenPoint(screen)) {
        // There is no early exit: later graphics are drawn on top, so the last match is the
        // topmost.
        hit = &g;
        hitOrder = c->sortingOrder;
      }
    };
    VisitGraphics(c->transform(), visit);
  }
  return hit;
}

bool UISystem::IsPointerOverUI(Vec2 screen) { return Raycast(screen) != nullptr; }

Button* UISystem::ButtonUnder(Vec2 screen) const {
  Graphic* g = Raycast(screen);
  // The graphic hit may be a label or icon inside the button, hence the search upwards.
  return g ? g->gameObject().GetComponentInParent<Button>() : nullptr;
}

void UISystem::PollInput() {
  LayoutAll();
  HandleTouch();
}

void UISystem::HandleTouch() {
  if (Input::touchCount() == 0) {
    // The touch is gone without an end having been handled, so the button is let up without a
    // click.
    if (Button* b = pressed_.get()) b->SetPressed(false);
    pressed_ = nullptr;
    return;
  }
  Touch touch = Input::GetTouch(0);
  switch (touch.phase) {
    case TouchPhase::Began: {
      Graphic* hit = Raycast(touch.position);
      if (!hit) return;
      // The first object upwards with receivers takes the press.
      receivers_.clear();
      // The climb stops at the first object that has receivers even if they are all disabled; its
      // ancestors then get nothing.
      for (Transform* t = &hit->transform(); t && receivers_.empty(); t = t->parent())
        t->gameObject().GetComponents(receivers_);
      for (PointerDownReceiver* r : receivers_)
        if (r->isActiveAndEnabled()) r->OnPointerDown(touch.position);
      Button* b = hit->gameObject().GetComponentInParent<Button>();
      // The button is pressed in addition to the receivers, not instead of them.
      if (b && b->interactable && b->isActiveAndEnabled()) {
        pressed_ = b;
        b->SetPressed(true);
      }
      return;
    }
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
      // Sliding off the button lets it up and sliding back presses it again; pressed_ stays, so
      // other buttons passed on the way do not react.
      if (Button* b = pressed_.get()) b->SetPressed(ButtonUnder(touch.position) == b);
      return;
    case TouchPhase::Ended:
    case TouchPhase::Canceled: {
      Button* b = pressed_.get();
      pressed_ = nullptr;
      if (!b) return;
      b->SetPressed(false);
      // A click needs the finger to end on the button it began on; a canceled touch never clicks.
      if (touch.phase == TouchPhase::Ended && ButtonUnder(touch.position) == b) b->Click();
      return;
    }
  }
}

void UISystem::PrepareGlyphs(Canvas& canvas) {
  // Drops canvases that no longer exist. Only addresses are compared, so a stale pointer is never
  // followed.
  std::erase_if(prepared_, [](const Canvas* c) {
    return std::find(Canvas::All().begin(), Canvas::All().end(), c) == Canvas::All().end();
  });
  // Recorded before the world-space return below, so that such a canvas is not taken as new every
  // frame.
  prepared_.push_back(&canvas);
  if (canvas.worldSpace) return;
  const float scale = canvas.scaleFactor();
  // The lambda receives itself as an argument because it cannot name itself to recurse. Unlike
  // VisitGraphics, it does not stop at inactive objects.
  auto prepare = [scale](Transform& t, auto& self) -> void {
    for (auto& c : t.gameObject().components())
      if (auto* text = dynamic_cast<Text*>(c.get())) text->PrepareGlyphs(scale);
    for (Transform* child : t.children()) self(*child, self);
  };
  prepare(canvas.transform(), prepare);
}

void UISystem::Draw(Painter& painter) {
  // Repeated after PollInput so that whatever moved in between is drawn in its new place.
  LayoutAll();
  // A world-space canvas belongs to the world (a speech bubble): every screen
  // canvas goes over it, whatever the orders. Kept in order as they are added
  // (equal orders in the order they were made): std::stable_sort would take a
  // buffer from the heap every frame.
  auto drawnBefore = [](const Canvas* a, const Canvas* b) {
    if (a->worldSpace != b->worldSpace) return a->worldSpace;
    return a->sortingOrder < b->sortingOrder;
  };
  canvases_.clear();
  for (Canvas* c : Canvas::All())
    if (Live(c)) {
      // upper_bound inserts after equals: adding a second canvas of order 5 to orders 0, 5, 8 puts
      // it between 5 and 8.
      canvases_.insert(std::upper_bound(canvases_.begin(), canvases_.end(), c, drawnBefore), c);
      if (std::find(prepared_.begin(), prepared_.end(), c) == prepared_.end()) PrepareGlyphs(*c);
    }
  // Screen pixels (y up) to drawable pixels (y down).
  const PixelRect& v = Screen::view();
  // With v.y 10 and v.h 100, screen y 0 becomes 110 and screen y 100 becomes 10.
  const Affine2 toDrawable{1, 0, 0, -1, v.x, v.y + v.h};
  const Camera* camera = Camera::main();
  for (Canvas* c : canvases_) {
    if (c->worldSpace && !camera) continue;
    const Affine2 toPixels = c->worldSpace ? camera->WorldToDrawable() : toDrawable;
    float scale = c->scaleFactor();
    if (c->worldSpace) {
      Affine2 canvasToPixels = toPixels * c->transform().LocalToWorld();
      // The length of the transformed x axis gives the pixels per canvas unit whatever the
      // rotation: a 3 and b 4 make 5.
      scale = std::sqrt(canvasToPixels.a * canvasToPixels.a + canvasToPixels.b * canvasToPixels.b);
    }
    auto visit = [&](Graphic& g) {
      if (UIRect* r = g.rectTransform()) g.DrawUI(painter, toPixels * g.transform().LocalToWorld(), r->rect(), scale);
    };
    VisitGraphics(c->transform(), visit);
  }
}

}  // namespace bs
