/*
 * While _autoStart holds, adds _speed times the frame time, positive for Left: 90 over 0.02 s
 * gives +1.8 degrees.
 */
#include "props/ZRotator.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace KX {

void ZRotator::Update() {
  if (!_autoStart) return;
  const float sign = _startDirection == RotatorDirection::Left ? 1.0f : -1.0f;
  transform().SetLocalRotation(transform().localRotation() + sign * _speed * bs::Time::DeltaTime());
}

}  // namespace KX
