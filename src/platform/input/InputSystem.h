#pragma once

#include "platform/core/Engine.h"

namespace bs {

// Gives touch input its turn at the start of each frame. Add it after the
// window's event pump if that pump is a system too, so events reach the
// frame they arrive in.
class InputSystem final : public EngineSystem {
 public:
  void PollInput() override;
};

}  // namespace bs
