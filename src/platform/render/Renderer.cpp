/*
 * Keeps a list of living renderers: construction appends, destruction erases without reordering
 * the rest, so creation order holds for tie-breaking.
 */
#include "platform/render/Renderer.h"

#include <algorithm>

namespace bs {
namespace {
std::vector<Renderer*>& Registry() {
  static std::vector<Renderer*> all;
  return all;
}
}  // namespace

Renderer::Renderer() { Registry().push_back(this); }

Renderer::~Renderer() {
  auto& all = Registry();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

const std::vector<Renderer*>& Renderer::All() { return Registry(); }

}  // namespace bs
