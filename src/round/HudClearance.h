#pragma once

#include <string>

namespace bs {
class GameObject;
}

namespace KX {

class UIManager;

// A rectangle of the 1080 x 1920 screen layout, origin bottom left.
struct LayoutBox {
  float x0, y0, x1, y1;
  bool Overlaps(const LayoutBox& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// Where a screen element of a full-screen canvas lies, from its own and its
// parents' layout fields, without laying anything out.
LayoutBox LayoutBoxOf(const bs::GameObject& element);

// What `bankshot validate` says of a level whose objects sit under the HUD's
// controls (the level label, the bullet count, the restart button): the
// player could not see them, or would touch the button when aiming there.
// Empty when the level is clear.
std::string HudClearanceProblem(const UIManager& hud);

}  // namespace KX
