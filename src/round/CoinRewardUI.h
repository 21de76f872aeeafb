#pragma once

#include "platform/core/Component.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/routine/Routine.h"

namespace bs::inject {
class Container;
}

namespace KX {

class CoinManager;

// The coin flight of a won round: coin images fly one after another from a
// start point to an end point of the UI, then the balance label refreshes.
class CoinRewardUI : public bs::Component {
 public:
  bs::Ref<bs::GameObject> startPoint;  // each coin is made its child
  bs::Ref<bs::GameObject> endPoint;    // where the coins fly to
  const bs::ObjectTemplate* coinTemplate = nullptr;
  float moveDuration = 0.2f;  // seconds: one coin's flight, and the pause before the next
  float _coinQty = 15;        // coins in one flight

  void Constructor(CoinManager* coinManager) { _coinManager = coinManager; }
  void Inject(bs::inject::Container& container) override;

  bs::Routine Move();
  void MoveCoinsAnimation() { StartRoutine(Move()); }

 private:
  CoinManager* _coinManager = nullptr;
};

}  // namespace KX
