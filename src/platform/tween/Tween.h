#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/tween/TweenHandle.h"

namespace bs {

class Object;
class Transform;

// Starts tweens on the running TweenSystem. Placement tweens hold their
// object weakly and end with it; value tweens may name an owner (the label
// they write to) for the same reason. Unless told otherwise a tween runs on
// scaled game time with out-quad easing; a punch runs linearly. Every tween
// ends exactly on its end value.
class Tween {
 public:
  static TweenHandle Move(Transform& target, Vec3 worldPosition, float duration);
  static TweenHandle MoveLocal(Transform& target, Vec3 localPosition, float duration);
  static TweenHandle Scale(Transform& target, Vec3 localScale, float duration);
  // Pushes the scale out by `punch` and lets it spring back to where it was.
  static TweenHandle PunchScale(Transform& target, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);

  // Counts from `from` to `to`, handing each value to `setter`.
  static TweenHandle Number(const Object* owner, float from, float to, float duration,
                            std::function<void(float)> setter);
  // Types `to` over `from` character by character (see TextTyping.h); the
  // setter runs whenever the shown text changes.
  static TweenHandle Text(const Object* owner, std::string from, std::string to, float duration,
                          std::function<void(std::string_view)> setter, bool richText = true);

  // Kills the tweens of a target (an object, or the owner of value tweens).
  static int Kill(const Object& target, bool complete = false);
  static int Kill(Transform& target, bool complete = false);
  static void KillAll();
  static int RunningCount();
};

}  // namespace bs
