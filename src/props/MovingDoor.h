#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace KX {

// A door that slides once, by a set distance, when a wired event calls OnMove;
// it never comes back.
class MovingDoor : public bs::Component {
 public:
  enum class MoveDirection { Up = 0, Left = 1, Right = 2 };

  MoveDirection moveDirection = MoveDirection::Up;
  float moveDistance = 5.0f;  // m
  float speed = 1.0f;         // m/s

  void Start() override;
  void Update() override;
  void OnMove() { isMoving = true; }

  bool moving() const { return isMoving; }
  bs::Vec3 target() const { return targetPosition; }

 private:
  bs::Vec3 startPosition;   // world, on the first frame
  bs::Vec3 targetPosition;  // world, the end of the slide
  bool isMoving = false;
};

}  // namespace KX
