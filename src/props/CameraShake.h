#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace KX {

// Shakes its object (the camera) on every ground contact of a boulder, and
// buzzes the device unless the player switched vibration off. A new shake
// restarts at full length; shakes do not add up.
class CameraShake : public bs::Component {
 public:
  float shakeDuration = 0.5f;   // s
  float shakeMagnitude = 0.5f;  // m, radius of the jitter

  void Awake() override { originalPosition = transform().localPosition(); }
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void TriggerShake();
  bool shaking() const { return currentShakeDuration > 0; }

 private:
  void Vibrate();

  bs::Vec3 originalPosition;       // local, taken when created
  float currentShakeDuration = 0;  // s left
};

}  // namespace KX
