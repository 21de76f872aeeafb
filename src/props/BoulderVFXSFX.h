#pragma once

#include <string>
#include <string_view>
#include <vector>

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

// A boulder's sounds and impact effects. Every impact shows the effect, from
// the level's pool when it keeps it, else as a copy that removes itself once
// it has played: a boulder that bounces all level long leaves nothing behind.
class BoulderVFXSFX : public bs::Component {
 public:
  bs::Ref<bs::AudioSource> _audioSource;     // looked up on the same object when missing
  bs::AudioClipPtr _boulderImpact;           // "Impact"
  bs::AudioClipPtr _bulletCollision;         // "Bullet"
  const bs::ObjectTemplate* _vfx = nullptr;  // the impact effect
  bs::Vec3 _localPosOffset;                  // added to the impact position

  void Constructor(ObjectPooling* objectPooling) { _objectPooling = objectPooling; }
  void Inject(bs::inject::Container& container) override;
  void OnEnable() override;
  // "Impact" or "Bullet"; any other name plays nothing.
  void PlaySound(std::string_view name);
  // The same for wired events, which pass a string.
  void PlaySoundByName(std::string name) { PlaySound(name); }
  void DisplayVFX(bs::Vec3 position);

 private:
  ObjectPooling* _objectPooling = nullptr;
};

}  // namespace KX
