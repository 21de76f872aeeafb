#include "props/CameraShake.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/device/Device.h"
#include "platform/prefs/PlainPrefs.h"
#include "platform/render/Camera.h"
#include "player/PlayerBase.h"
#include "player/PlayerBullet.h"
#include "props/Boulder.h"
#include "props/PropRegistration.h"
#include "props/TNTBarrel.h"
#include "shared/SaveKeys.h"

namespace KX {

void CameraShake::OnEnable() {
  Boulder::onBoulderCollision.Subscribe<&CameraShake::TriggerShake>(this);
  TNTBarrel::onTNTExploded.Subscribe<&CameraShake::Blast>(this);
  PlayerBullet::onDoubleKill.Subscribe<&CameraShake::DoubleKill>(this);
}

void CameraShake::OnDisable() {
  // A shake cut short leaves the picture where it belongs.
  if (auto* camera = GetComponent<bs::Camera>()) camera->drawOffset = {};
  Boulder::onBoulderCollision.Unsubscribe<&CameraShake::TriggerShake>(this);
  TNTBarrel::onTNTExploded.Unsubscribe<&CameraShake::Blast>(this);
  PlayerBullet::onDoubleKill.Unsubscribe<&CameraShake::DoubleKill>(this);
}

void CameraShake::Update() {
  // Only the picture shakes: a camera moved instead would turn a touch made
  // during a shake into another world point, and the shot would fly off the
  // line the player drew (0.15 m of jitter is 4 degrees at the drag length).
  // The jitter draws from play's source all the same, so a round's frames
  // stay the same on every seed.
  bs::Vec3 jitter{};
  if (currentShakeDuration > 0) {
    jitter = bs::PlayRandom::InsideUnitSphere() * (shakeMagnitude * currentStrength);
    currentShakeDuration -= bs::Time::DeltaTime();
  } else {
    currentShakeDuration = 0;
    currentStrength = 0;
  }
  if (auto* camera = GetComponent<bs::Camera>())
    camera->drawOffset = {jitter.x, jitter.y};
  else
    transform().SetLocalPosition(originalPosition + jitter);
}

void CameraShake::Shake(float strength) {
  currentShakeDuration = shakeDuration;
  currentStrength = std::max(currentStrength, std::clamp(strength, 0.0f, 1.0f));
  Vibrate();
}

void CameraShake::Blast(bs::Vec3 at) {
  // Felt where the hero stands; without one, at the middle of the view.
  const PlayerBase* player = gameObject().scene().FindObjectOfType<PlayerBase>();
  const bs::Vec3 from = player ? player->transform().position() : bs::Vec3{};
  const float d = (at - from).Length();
  Shake(std::max(kWeakest, 1.0f - d / kFarBlast));
}

void CameraShake::Vibrate() {
  if (bs::PlainPrefs::GetInt(SaveKeys::Shake) == 1) return;
  bs::Device::Vibrate();
}

KX_PROP_REGISTRATION(CameraShake) {
  RegisterComponent<CameraShake>("CameraShake", [](TypeBuilder<CameraShake>& d) {
    d.Field("shakeDuration", &CameraShake::shakeDuration)
        .Field("shakeMagnitude", &CameraShake::shakeMagnitude)
        .Method("TriggerShake", &CameraShake::TriggerShake);
  });
}

}  // namespace KX
