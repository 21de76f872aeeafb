#pragma once

#include "platform/core/Component.h"
#include "platform/event/Event.h"

namespace KX {

// What every enemy shares: it dies when the bullet or a killing prop touches it.
class EnemyBase : public bs::Component {
 public:
  static inline bs::Event<> enemyDead{"enemyDead"};
};

}  // namespace KX
