/*
 * Turns its object a little every frame while _autoStart is set.
 */
#include "props/ZRotator.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "props/BaseDescriptions.h"
#include "props/PropRegistration.h"

namespace KX {

void ZRotator::Update() {
  if (!_autoStart) return;
  // Left adds to the angle and Right takes away. With _speed 90 and a frame of 0.02 s, Left adds
  // 1.8, so the rate doesn't depend on the frame rate.
  const float sign = _startDirection == RotatorDirection::Left ? 1.0f : -1.0f;
  transform().SetLocalRotation(transform().localRotation() + sign * _speed * bs::Time::DeltaTime());
}

KX_PROP_REGISTRATION(ZRotator) {
  DescribeEnum<RotatorDirection>("RotatorDirection",
                                 {{"Right", RotatorDirection::Right}, {"Left", RotatorDirection::Left}});
  RegisterComponent<ZRotator>("ZRotator", [](TypeBuilder<ZRotator>& d) {
    DescribeMover(d);
    d.Field("_startDirection", &ZRotator::_startDirection);
  });
}

}  // namespace KX
