/*
 * Starts a new input frame in Input whenever the engine polls its systems.
 */
#include "platform/input/InputSystem.h"

#include "platform/input/Input.h"

namespace bs {

void InputSystem::PollInput() { Input::BeginFrame(); }

}  // namespace bs
