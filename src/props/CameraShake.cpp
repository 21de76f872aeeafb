#include "props/CameraShake.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/device/Device.h"
#include "platform/prefs/PlainPrefs.h"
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
  Boulder::onBoulderCollision.Unsubscribe<&CameraShake::TriggerShake>(this);
  TNTBarrel::onTNTExploded.Unsubscribe<&CameraShake::Blast>(this);
  PlayerBullet::onDoubleKill.Unsubscribe<&CameraShake::DoubleKill>(this);
}

void CameraShake::Update() {
  // The shaken camera is the one touches are turned into world points by:
  // its offsets decide where a shot aims, so they draw from play's source.
  if (currentShakeDuration > 0) {
    transform().SetLocalPosition(originalPosition +
                                 bs::PlayRandom::InsideUnitSphere() * (shakeMagnitude * currentStrength));
    currentShakeDuration -= bs::Time::DeltaTime();
  } else {
    currentShakeDuration = 0;
    currentStrength = 0;
    transform().SetLocalPosition(originalPosition);
  }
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
