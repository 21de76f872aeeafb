#pragma once

#include "platform/core/Component.h"
#include "props/Effect.h"
#include "shared/IEffectPlayer.h"

namespace bs {
class AudioSource;
namespace inject {
class Container;
}
}  // namespace bs

namespace KX {

class ObjectPooling;

// The scene's contact effect: an object from the pool and a one-shot sound at
// every point the bullet touches.
class VFXSFXManager : public bs::Component, public IEffectPlayer {
 public:
  static constexpr float kAddedPlayerVolume = 0.1f;  // for a sound player it adds itself

  Effect effect;

  void Constructor(ObjectPooling* objectPooling) { _objectPooling = objectPooling; }
  void Inject(bs::inject::Container& container) override;
  void Awake() override;
  void PlayEffect(bs::Vec3 position) override;

 private:
  bs::Ref<bs::AudioSource> audioSource;
  ObjectPooling* _objectPooling = nullptr;
};

}  // namespace KX
