#pragma once

#include "platform/core/Math.h"
#include "shared/CharacterBase.h"

namespace KX {

// The player character: hurt when its own bullet comes back, dead when an
// enemy bullet hits it. Death changes nothing else: the round goes on.
class PlayerBase : public CharacterBase {
 public:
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
