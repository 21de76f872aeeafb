/*
 * Settles in Awake which copy of the music object survives, then gives the sound player its clip
 * in Start.
 */
#include "frontend/AmbientSoundTrack.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"

namespace KX {

void AmbientSoundTrack::Awake() {
  _ambientAudioSource = GetComponent<bs::AudioSource>();
  if (_ambientAudioSource) {
    _ambientAudioSource->volume = 0.2f;
    _ambientAudioSource->music = true;  // the effects switch leaves it alone
  }
  // A kept track that is already destroyed does not count, so a new one can take over.
  if (AmbientSoundTrack* kept = instance_.get(); kept && kept != this && !kept->gameObject().isDestroyed()) {
    gameObject().scene().Destroy(gameObject());
    // Leaves before instance_ is written, so the survivor stays the registered one.
    return;
  }
  instance_ = this;
  bs::SceneManager::DontDestroyOnLoad(gameObject());
}

void AmbientSoundTrack::Start() {
  if (_ambientSoundClip && _ambientAudioSource)
    _ambientAudioSource->clip = _ambientSoundClip;
  else
    bs::Log::Warning("Audio clip or Audio Source not assigned.");
}

}  // namespace KX
