#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/routine/Routine.h"

namespace bs::inject {
class Container;
}

namespace KX {

class CoinManager;

// The coin flight of a won round: coin images fly one after another from a
// start point to an end point of the UI, then the balance label refreshes.
// A flight has one coin in the air at a time, so a single coin, made with
// the scene, flies every leg and hides once it has landed.
class CoinRewardUI : public bs::Component {
 public:
  bs::Ref<bs::GameObject> startPoint;  // each coin is made its child
  bs::Ref<bs::GameObject> endPoint;    // where the coins fly to
  const bs::ObjectTemplate* coinTemplate = nullptr;
  float moveDuration = 0.2f;  // seconds: one coin's flight, and the pause before the next
  float _coinQty = 15;        // coins in one flight

  void Constructor(CoinManager* coinManager) { _coinManager = coinManager; }
  void Inject(bs::inject::Container& container) override;
  void Start() override { FreeCoin(); }

  bs::Routine Move();
  void MoveCoinsAnimation() { StartRoutine(Move()); }

 private:
  // A coin no flight is flying, hidden at the start point; made when all are
  // in the air or the template changed.
  bs::GameObject* FreeCoin();

  CoinManager* _coinManager = nullptr;
  std::vector<bs::Ref<bs::GameObject>> coins_;
  const bs::ObjectTemplate* coinsFrom_ = nullptr;
  bs::Vec3 coinHome_;  // a coin's local position as made
};

}  // namespace KX
