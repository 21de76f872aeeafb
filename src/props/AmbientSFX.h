#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/ObjectTemplate.h"

namespace bs {
class AudioSource;
namespace inject {
class Container;
}
}  // namespace bs

namespace KX {

class ObjectPooling;

// Plays the explosion on every TNT blast, from an object that outlives the
// barrel (whose own sound player goes with it), and shows the blast there
// (from the level's pool when it keeps the blast).
class AmbientSFX : public bs::Component {
 public:
  bs::AudioClipPtr _explosionClip;
  const bs::ObjectTemplate* _explosionVfx = nullptr;  // shown where the blast is; may be missing

  void Constructor(ObjectPooling* objectPooling) { _objectPooling = objectPooling; }
  void Inject(bs::inject::Container& container) override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ExplosionClip(bs::Vec3 placement);

  bs::Ref<bs::AudioSource> _audioSource;
  ObjectPooling* _objectPooling = nullptr;
};

}  // namespace KX
