#pragma once

#include "platform/core/Component.h"
#include "platform/event/Event.h"

namespace KX {

// The player's pooled bullet and the events of a shot.
class PlayerBullet : public bs::Component {
 public:
  static inline bs::Event<> OnBulletShot{"OnBulletShot"};
  static inline bs::Event<> onBulletMissed{"onBulletMissed"};
  static inline bs::Event<> onSelfShoot{"onSelfShoot"};
  static inline bs::Event<> onDoubleKill{"onDoubleKill"};
  static inline bs::Event<> onMultipleKill{"onMultipleKill"};
};

}  // namespace KX
