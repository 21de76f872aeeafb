#pragma once

#include <string>

namespace KX {

class UIManager;

// What `bankshot validate` says of a level whose objects sit under the HUD's
// controls (the level label, the bullet count, the restart button): the
// player could not see them, or would touch the button when aiming there.
// Empty when the level is clear.
std::string HudClearanceProblem(const UIManager& hud);

}  // namespace KX
