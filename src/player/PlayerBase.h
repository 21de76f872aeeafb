#pragma once

#include "platform/core/Math.h"
#include "platform/event/Event.h"
#include "shared/CharacterBase.h"
#include "shared/PlayEvents.h"

namespace KX {

// The player character: hurt when its own bullet comes back, dead when an
// enemy bullet hits it, which loses the round.
class PlayerBase : public CharacterBase {
 public:
  static inline bs::Event<>& onPlayerKilled = PlayEvents::onPlayerKilled;  // once, at the death

  void Awake() override;
  void Die() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnCollisionEnter2D(const bs::Collision2D& collision) override;

  // The world point under a screen point (pixels, origin bottom left), z 0.
  virtual bs::Vec3 ConvertScreenToWorldPoint(bs::Vec3 screen);

 private:
  void PlayHurtAnimation();
};

}  // namespace KX
