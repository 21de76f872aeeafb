/*
 * While enabled, it listens for boulder impacts; each one refills a countdown that Update spends
 * frame by frame. Every jitter is drawn afresh around the rest position, so offsets never build
 * up.
 */
#include "props/CameraShake.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/device/Device.h"
#include "platform/prefs/PlainPrefs.h"
#include "props/Boulder.h"

namespace KX {

void CameraShake::OnEnable() { Boulder::onBoulderCollision.Subscribe<&CameraShake::TriggerShake>(this); }

void CameraShake::OnDisable() { Boulder::onBoulderCollision.Unsubscribe<&CameraShake::TriggerShake>(this); }

void CameraShake::Update() {
  if (currentShakeDuration > 0) {
    transform().SetLocalPosition(originalPosition + bs::Random::InsideUnitSphere() * shakeMagnitude);
    currentShakeDuration -= bs::Time::DeltaTime();
  } else {
    currentShakeDuration = 0;
    transform().SetLocalPosition(originalPosition);
  }
}

void CameraShake::TriggerShake() {
  currentShakeDuration = shakeDuration;
  Vibrate();
}

void CameraShake::Vibrate() {
  // A stored 1 switches the buzz off; the camera still shakes.
  if (bs::PlainPrefs::GetInt("Shake") == 1) return;
  bs::Device::Vibrate();
}

}  // namespace KX
