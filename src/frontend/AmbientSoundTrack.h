#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace bs {
class AudioSource;
}

namespace KX {

// The background music player. The first one made outlives scene loads;
// every later copy removes itself, so the music never doubles or restarts.
// It never starts the music itself: its sound player's settings do.
class AmbientSoundTrack : public bs::Component {
 public:
  // The class-wide reference to the kept player. The settings read it: they
  // work in any scene, composed or not, and switch the player that plays.
  static AmbientSoundTrack* instance() { return instance_.get(); }

  bs::AudioClipPtr _ambientSoundClip;

  void Awake() override;
  void Start() override;

 private:
  static inline bs::Ref<AmbientSoundTrack> instance_;
  bs::AudioSource* _ambientAudioSource = nullptr;
};

}  // namespace KX
