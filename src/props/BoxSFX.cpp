/*
 * Plays a boxing box's glove and punch sounds through one helper, which stays silent when the clip
 * or the sound player is missing. The glove calls PlayPunch directly, and both sounds are open to
 * wired events.
 */
#include "props/BoxSFX.h"

#include "platform/audio/AudioSource.h"
#include "props/PropRegistration.h"

namespace KX {

void BoxSFX::OnEnable() {
  // A sound player set in the registered field is kept; the lookup only fills a gap.
  if (!_audioSource) _audioSource = GetComponent<bs::AudioSource>();
}

void BoxSFX::PlayOnce(const bs::AudioClipPtr& clip) {
  if (bs::AudioSource* source = _audioSource.get(); source && clip) source->PlayOneShot(clip);
}

void BoxSFX::PlayBoxingGloveMove() { PlayOnce(_boxingGloveMove); }
void BoxSFX::PlayPunch() { PlayOnce(_punchToEnemy); }

KX_PROP_REGISTRATION(BoxSFX) {
  RegisterComponent<BoxSFX>("BoxSFX", [](TypeBuilder<BoxSFX>& d) {
    d.Field("_audioSource", &BoxSFX::_audioSource)
        .Field("_boxingGloveMove", &BoxSFX::_boxingGloveMove)
        .Field("_punchToEnemy", &BoxSFX::_punchToEnemy)
        .Method("PlayBoxingGloveMove", &BoxSFX::PlayBoxingGloveMove)
        .Method("PlayPunch", &BoxSFX::PlayPunch);
  });
}

}  // namespace KX
