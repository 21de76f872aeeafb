#pragma once

#include "props/Direction.h"
#include "props/MovingObject.h"

namespace KX {

// A spinner: turns about its own z axis at _speed degrees a second while it
// moves.
class ZRotator : public MovingObject {
 public:
  RotatorDirection _startDirection = RotatorDirection::Left;

  void Update() override;

 protected:
  void FirstFrame() override { MovingObject::FirstFrame(); }
};

}  // namespace KX
