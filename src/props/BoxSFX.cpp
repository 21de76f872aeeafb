/*
 * Plays the glove's move and punch sounds through PlayOnce, which skips a missing source or clip;
 * the source is found at enabling.
 */
#include "props/BoxSFX.h"

#include "platform/audio/AudioSource.h"

namespace KX {

void BoxSFX::OnEnable() {
  if (!_audioSource) _audioSource = GetComponent<bs::AudioSource>();
}

void BoxSFX::PlayOnce(const bs::AudioClipPtr& clip) {
  if (bs::AudioSource* source = _audioSource.get(); source && clip) source->PlayOneShot(clip);
}

void BoxSFX::PlayBoxingGloveMove() { PlayOnce(_boxingGloveMove); }
void BoxSFX::PlayPunch() { PlayOnce(_punchToEnemy); }

}  // namespace KX
