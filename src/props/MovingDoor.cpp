/*
 * Slides a door in a straight line at constant speed. Start fixes both ends of the slide, OnMove
 * sets the moving flag, and Update steps toward the target until it clears that flag.
 */
#include "props/MovingDoor.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "props/PropRegistration.h"

namespace KX {
namespace {
constexpr float kArrived = 0.01f;  // m from the target
}

void MovingDoor::Start() {
  startPosition = transform().position();
  // Right is the fallback for a value that is neither Up nor Left. From (2, 0, 0), Left with a
  // distance of 5 gives the target (-3, 0, 0).
  const bs::Vec3 direction = moveDirection == MoveDirection::Up     ? bs::Vec3{0, 1, 0}
                             : moveDirection == MoveDirection::Left ? bs::Vec3{-1, 0, 0}
                                                                    : bs::Vec3{1, 0, 0};
  targetPosition = startPosition + direction * moveDistance;
}

void MovingDoor::Update() {
  if (!isMoving) return;
  const bs::Vec3 at = transform().position();
  const bs::Vec3 toTarget = targetPosition - at;
  const float distance = toTarget.Length();
  const float step = speed * bs::Time::DeltaTime();
  // Landing on the target when the step covers the rest prevents overshoot: at 1 m/s a 0.02 s
  // frame closes a gap of 0.015 m exactly. The zero test keeps the division away from a zero
  // distance.
  transform().SetPosition(distance <= step || distance == 0 ? targetPosition : at + toTarget * (step / distance));
  // Measured after the move, so the flag clears in the frame of arrival. A later OnMove finds no
  // distance left and ends at once.
  if ((targetPosition - transform().position()).Length() < kArrived) isMoving = false;
}

KX_PROP_REGISTRATION(MovingDoor) {
  DescribeEnum<MovingDoor::MoveDirection>("MoveDirection", {{"Up", MovingDoor::MoveDirection::Up},
                                                            {"Left", MovingDoor::MoveDirection::Left},
                                                            {"Right", MovingDoor::MoveDirection::Right}});
  RegisterComponent<MovingDoor>("MovingDoor", [](TypeBuilder<MovingDoor>& d) {
    d.Field("moveDirection", &MovingDoor::moveDirection)
        .Field("moveDistance", &MovingDoor::moveDistance)
        .Field("speed", &MovingDoor::speed)
        .Method("OnMove", &MovingDoor::OnMove);
  });
}

}  // namespace KX
