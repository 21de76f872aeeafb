#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace KX {

// Shakes its object (the camera) on every ground contact of a boulder, every
// TNT blast (harder the nearer it is to the player) and every double kill,
// and buzzes the device unless the player switched vibration off. A new shake
// restarts at full length and at the stronger of the two; shakes do not add up.
class CameraShake : public bs::Component {
 public:
  float shakeDuration = 0.5f;   // s
  float shakeMagnitude = 0.5f;  // m, radius of the jitter at full strength

  // Beyond this distance from the player (m) a blast shakes at its weakest.
  static constexpr float kFarBlast = 12.0f;
  static constexpr float kWeakest = 0.25f;     // share of the full jitter
  static constexpr float kDoubleKill = 0.35f;  // share of the full jitter

  void Awake() override { originalPosition = transform().localPosition(); }
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void TriggerShake() { Shake(1.0f); }
  // `strength` is the share of shakeMagnitude, 0 to 1.
  void Shake(float strength);
  bool shaking() const { return currentShakeDuration > 0; }
  float strength() const { return currentStrength; }

 private:
  void Vibrate();
  void Blast(bs::Vec3 at);
  void DoubleKill() { Shake(kDoubleKill); }

  bs::Vec3 originalPosition;       // local, taken when created
  float currentShakeDuration = 0;  // s left
  float currentStrength = 0;
};

}  // namespace KX
