#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace bs {

class Painter;

// Anything drawn in the world. The render system draws the enabled ones of
// every loaded scene in `sortingOrder`, lower first; equal orders are drawn
// far to near (larger world z first).
class Renderer : public Component {
 public:
  Renderer();
  ~Renderer() override;

  int sortingOrder = 0;

  virtual void Draw(Painter& painter) = 0;

  // Every renderer alive, enabled or not, in creation order.
  static const std::vector<Renderer*>& All();
};

}  // namespace bs
