#pragma once

#include "platform/input/Input.h"

// Kept apart from Input.h so that only the window code sees SDL's types.
union SDL_Event;

namespace bs {

// Feeds one SDL event to touch input: finger events of the first finger,
// the left mouse button as that finger, and focus loss (cancels a held
// touch). Call it from the event pump before the frame's input phase.
// Returns true when the event was about touch input.
bool HandleSdlInputEvent(const SDL_Event& event);

// Scripted fingers (headless replays): finger `finger` of one touch device
// goes down, moves or lifts at a screen point, as the SDL event a phone
// sends, so that several fingers meet the same rules as on a device.
// Phases other than began, moved and ended are ignored.
void InjectSdlFinger(int finger, TouchPhase phase, Vec2 screenPosition);

}  // namespace bs
