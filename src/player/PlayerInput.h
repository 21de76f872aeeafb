#pragma once

#include "platform/core/Component.h"
#include "platform/event/Event.h"

namespace KX {

// Touch input of play: a touch that begins off the UI starts aiming, lifting
// the finger fires.
class PlayerInput : public bs::Component {
 public:
  static inline bs::Event<> OnTouchBegin{"OnTouchBegin"};
  static inline bs::Event<> OnTouchEnd{"OnTouchEnd"};

  bool _canShoot = true;  // false once the round forbids further shots
};

}  // namespace KX
