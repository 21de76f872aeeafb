#pragma once

namespace KX {

// A button's pulse that the round switches on to point the player at it (the
// skip button after repeated failures, the restart button after a wasted
// barrel). The UI motion widget implements it.
class IPulse {
 public:
  virtual ~IPulse() = default;
  virtual void StartPulsing() = 0;
};

}  // namespace KX
