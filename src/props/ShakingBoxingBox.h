#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/routine/Routine.h"

namespace KX {

class BoxSFX;

// A box that jitters at random moments until a wired event fires its punch:
// the glove shows, and hides again unless it reached an enemy within 0.5 s.
class ShakingBoxingBox : public bs::Component {
 public:
  static constexpr float kPunchCheck = 0.5f;  // s before an empty punch is taken back

  float shakeAmount = 0.1f;      // m, radius of the jitter
  float shakeDuration = 0.5f;    // s, one shake
  bs::Ref<bs::GameObject> _box;  // the glove's part, hidden until the punch

  void OnEnable() override;
  void Update() override;
  void OnPunch();

  bool isPunched() const { return _isPunched; }
  bs::Vec3 restPosition() const { return originalPosition; }

 private:
  bs::Routine IEPunch();
  void DrawWait();

  bs::Vec3 originalPosition;       // local, taken when enabled
  float currentShakeDuration = 0;  // s left in this shake
  float shakeTimer = 0;            // s left until the next shake
  bool _isPunched = false;         // shaking stops for good
  BoxSFX* _sfx = nullptr;
};

}  // namespace KX
