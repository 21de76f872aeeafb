#pragma once

#include "platform/routine/Routine.h"
#include "props/Direction.h"
#include "props/MovingObject.h"

namespace KX {

// Swings along one axis around its start position: start ± amplitude, first
// in the start direction, with a period of 2π / _speed seconds. Its clock
// starts one frame after the first OnMove and never restarts.
class MovingPlatform : public MovingObject {
 public:
  Direction _startDirection = Direction::Right;
  float _horizontalAmplitude = 1.5f;  // m
  float _verticalAmplitude = 1.5f;    // m

  void OnMove() override;
  void Update() override;

 protected:
  void FirstFrame() override { MovingObject::FirstFrame(); }
  void SetMovementDirection();

  float _horizontalSpeed = 0;  // m, signed amplitude in use
  float _verticalSpeed = 0;    // m, signed amplitude in use
  float _timeOffset = 0;       // s of game time when the motion began

 private:
  bs::Routine InitializeMovement();
};

}  // namespace KX
