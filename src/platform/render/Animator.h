#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/AnimatorController.h"

namespace bs {

class Transform;
class SpriteRenderer;

// Runs an AnimatorController on its object: enters the default state when
// enabled, takes transitions on triggers or at the end of a state, shows the
// current state's sprite frame and transform offsets, and calls its timeline
// events' methods once each time the playhead passes them.
// Transform offsets are applied to the rest placement each animated object
// had when first animated; disabling the Animator puts that placement back.
class Animator : public Component {
 public:
  // Room made with the object for a few triggers and animated objects, so
  // that play allocates nothing for them.
  Animator() {
    triggers_.reserve(2);
    rests_.reserve(4);
  }
  std::shared_ptr<const AnimatorController> controller;
  float speed = 1;  // playback rate of every state

  // Set until a transition uses it.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool IsTriggerSet(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;  // 0 when never set

  // Enters a state at once, without a transition; false for an unknown name.
  bool Play(std::string_view stateName);
  const std::string& currentStateName() const;
  float stateTime() const { return time_; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // Advances by `dt` seconds (Update does this with the frame time).
  void Tick(float dt);

 private:
  struct Rest {
    Transform* transform;
    Vec3 position;
    float rotation;
    Vec3 scale;
  };
  void Enter(const AnimatorState* state);
  bool TakeTransition(bool finishedOnce);
  const AnimationClip& ClipForEvents() const;
  void FireEvents(const AnimationClip& clip, float from, float to);
  void ApplyPose();
  Rest* RestOf(const std::string& path);
  void RestoreRest();

  const AnimatorState* state_ = nullptr;
  float time_ = 0;
  bool firstTick_ = true;
  std::vector<std::string> triggers_;
  std::vector<std::pair<std::string, float>> floats_;
  std::vector<std::pair<std::string, Rest>> rests_;
};

}  // namespace bs
