#pragma once

#include "platform/event/Event.h"

namespace KX {

// The broadcast events of play that the round's managers listen to. They
// live here, below every folder, so that the round needs no include of the
// actors above it that raise them; each actor names its own as before
// (PlayerBullet::onBulletMissed and the like).
class PlayEvents {
 public:
  static inline bs::Event<> OnTouchBegin{"OnTouchBegin"};
  static inline bs::Event<> OnTouchEnd{"OnTouchEnd"};
  static inline bs::Event<> OnBulletShot{"OnBulletShot"};
  static inline bs::Event<> onBulletMissed{"onBulletMissed"};
  static inline bs::Event<> onDoubleKill{"onDoubleKill"};
  static inline bs::Event<> enemyDead{"enemyDead"};
  static inline bs::Event<> onPlayerKilled{"onPlayerKilled"};
};

}  // namespace KX
