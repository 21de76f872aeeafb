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
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  // The view has the reference's shape, so both axes agree; the smaller wins if not.
  return std::min(Screen::width() / referenceResolution.x, Screen::height() / referenceResolution.y);
}

void Canvas::FitToScreen() {
  float k = scaleFactor();
  Transform& t = transform();
  t.SetParent(nullptr);
  t.SetLocalPosition({Screen::width() * 0.5f, Screen::height() * 0.5f, 0});
  t.SetLocalRotation(0);
  t.SetLocalScale({k, k, 1});
}

}  // namespace bs
