#include "player/PlayerRotateAimManager.h"

#include <cmath>

#include "platform/input/Input.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "player/PlayerController.h"
#include "player/PlayerInput.h"

namespace KX {
namespace {

// 0 with the finger straight below the pivot, rising counter-clockwise a
// quarter per quarter turn; a mirrored character reads the circle backwards.
float BlendValue(bs::Vec3 world, bs::Vec3 pivot, bool mirrored) {
  float a = std::fmod(std::atan2(world.x - pivot.x, -(world.y - pivot.y)) * 57.29578f + 360.0f, 360.0f);
  if (mirrored) a = 360.0f - a;
  return a / 360.0f;
}

}  // namespace

void PlayerRotateAimManager::Start() {
  _playerInput = GetComponent<PlayerInput>();
  _playerController = GetComponent<PlayerController>();
}

void PlayerRotateAimManager::Update() {
  if (_playerInput && _playerInput->_isTouching) UpdateAim();
}

bs::Vec3 PlayerRotateAimManager::GetInputPosition() {
  if (bs::Input::touchCount() == 0) return {};
  bs::Vec2 p = bs::Input::GetTouch(0).position;
  return {p.x, p.y, 0};
}

void PlayerRotateAimManager::UpdateAim() {
  bs::Vec3 s = GetInputPosition();
  // No touch, or one at the very corner of the screen: keep the last pose.
  if (s.x * s.x + s.y * s.y + s.z * s.z < 9.9999994e-11f) return;
  bs::Camera* camera = bs::Camera::main();
  bs::GameObject* center = _centerOfPlayer.get();
  if (!camera || !center) return;
  bs::Vec3 w = camera->ScreenToWorldPoint(s);
  _blendParameter = BlendValue(w, center->transform().position(), transform().localScale().x < 0);
  if (_playerController && _playerController->_animator)
    _playerController->_animator->SetFloat("RotateAim", _blendParameter);
}

}  // namespace KX
