/*
 * Keeps a list of the canvases alive, joined in the constructor and left in the destructor, and
 * works out how a root canvas covers the view. FitToScreen takes its scale from scaleFactor.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/core/Transform.h"
#include "platform/render/Screen.h"

namespace bs {
namespace {
std::vector<Canvas*>& Registry() {
  static std::vector<Canvas*> all;
  return all;
}
}  // namespace

Canvas::Canvas() { Registry().push_back(this); }

Canvas::~Canvas() {
  auto& all = Registry();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

const std::vector<Canvas*>& Canvas::All() { return Registry(); }

float Canvas::scaleFactor() const {
  // Without a usable reference size, one layout unit is one pixel.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  // The view has the reference's shape, so both axes agree; the smaller wins if not.
  return std::min(Screen::width() / referenceResolution.x, Screen::height() / referenceResolution.y);
}

bool Canvas::isRootCanvas() const {
  for (Transform* p = transform().parent(); p; p = p->parent())
    if (p->gameObject().GetComponent<Canvas>()) return false;
  return true;
}

void Canvas::FitToScreen() {
  float k = scaleFactor();
  Transform& t = transform();
  Vec3 parentScale = t.parent() ? t.parent()->lossyScale() : Vec3{1, 1, 1};
  // Cancels the parent's scale: with k 0.5 under a parent scaled by 2, the local scale is 0.25 and
  // the world scale 0.5. A zero parent scale is left uncancelled to avoid dividing by it.
  auto inverse = [](float v) { return v != 0 ? 1 / v : 1; };
  t.SetRotation(0);
  t.SetLocalScale({k * inverse(parentScale.x), k * inverse(parentScale.y), 1});
  t.SetPosition({Screen::width() * 0.5f, Screen::height() * 0.5f, t.position().z});
}

}  // namespace bs
