/*
 * Moves a platform along a sine of game time. OnMove starts a routine that, a frame later, fetches
 * the level asset, notes the start time and picks the signed amplitude; Update then computes the
 * position afresh from the start position, so no error builds up. Update waits for both a known
 * level and the moving flag.
 */
#include "props/MovingPlatform.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "props/BaseDescriptions.h"
#include "props/PropRegistration.h"
#include "round/LevelManager.h"

namespace KX {

void MovingPlatform::OnMove() {
  // Once the clock runs, a further OnMove only sets the flag again. Time spent stopped still
  // counts toward the phase.
  if (!_hasStarted) StartRoutine(InitializeMovement());
  _autoStart = true;
}

bs::Routine MovingPlatform::InitializeMovement() {
  co_await bs::Wait::NextFrame();
  _level = _levelManager ? _levelManager->CurrentLevelAsset() : nullptr;
  // Two OnMove calls within one frame start two routines; this test lets the first set the clock
  // and keeps the second from shifting it.
  if (!_hasStarted) {
    _timeOffset = static_cast<float>(bs::Time::GameTime());
    _hasStarted = true;
  }
  SetMovementDirection();
}

void MovingPlatform::SetMovementDirection() {
  // Only the chosen axis gets an amplitude and the other stays 0; with None both stay 0 and the
  // platform rests at its start.
  switch (_startDirection) {
    case Direction::Right:
      _horizontalSpeed = _horizontalAmplitude;
      break;
    case Direction::Left:
      _horizontalSpeed = -_horizontalAmplitude;
      break;
    case Direction::Up:
      _verticalSpeed = _verticalAmplitude;
      break;
    case Direction::Down:
      _verticalSpeed = -_verticalAmplitude;
      break;
    case Direction::None:
      break;
  }
}

void MovingPlatform::Update() {
  if (!_level || !_autoStart) return;
  // The phase is 0 at the offset, so motion begins at the start position. At the default speed of
  // 1.5 it reaches 1 after about 1.05 s, which puts a Right platform 1.5 m to the right and a Left
  // one 1.5 m to the left.
  const float phase = std::sin((static_cast<float>(bs::Time::GameTime()) - _timeOffset) * _speed);
  transform().SetPosition(
      {_startPosition.x + _horizontalSpeed * phase, _startPosition.y + _verticalSpeed * phase, _startPosition.z});
}

KX_PROP_REGISTRATION(MovingPlatform) {
  DescribeEnum<Direction>("Direction", {{"Right", Direction::Right},
                                        {"Left", Direction::Left},
                                        {"Up", Direction::Up},
                                        {"Down", Direction::Down},
                                        {"None", Direction::None}});
  RegisterComponent<MovingPlatform>("MovingPlatform", [](TypeBuilder<MovingPlatform>& d) {
    DescribeMover(d);
    d.Field("_startDirection", &MovingPlatform::_startDirection)
        .Field("_horizontalAmplitude", &MovingPlatform::_horizontalAmplitude)
        .Field("_verticalAmplitude", &MovingPlatform::_verticalAmplitude);
  });
}

}  // namespace KX
