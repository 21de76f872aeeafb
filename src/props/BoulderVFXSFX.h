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
}

namespace KX {

// A boulder's sounds and impact effects. Every impact shows a new copy of the
// effect; a copy removes itself once it has played, so a boulder that bounces
// all level long leaves nothing behind.
class BoulderVFXSFX : public bs::Component {
 public:
  bs::Ref<bs::AudioSource> _audioSource;     // looked up on the same object when missing
  bs::AudioClipPtr _boulderImpact;           // "Impact"
  bs::AudioClipPtr _bulletCollision;         // "Bullet"
  const bs::ObjectTemplate* _vfx = nullptr;  // the impact effect
  bs::Vec3 _localPosOffset;                  // added to the impact position

  void OnEnable() override;
  // "Impact" or "Bullet"; any other name plays nothing.
  void PlaySound(std::string_view name);
  // The same for wired events, which pass a string.
  void PlaySoundByName(std::string name) { PlaySound(name); }
  void DisplayVFX(bs::Vec3 position);
};

}  // namespace KX
