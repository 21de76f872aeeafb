/*
 * Plays a barrel's rope and smash sounds through one shared helper that does nothing without a
 * sound player or clip. Enabling the barrel first settles the sound player and then tries the
 * creak, in that order because the creak needs the player.
 */
#include "props/BarrelSFX.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "props/PropRegistration.h"
#include "shared/Tags.h"

namespace KX {

void BarrelSFX::OnEnable() {
  if (!_audioSource) _audioSource = GetComponent<bs::AudioSource>();
  PlayRopeSFX();
}

void BarrelSFX::PlayOnce(const bs::AudioClipPtr& clip) {
  if (bs::AudioSource* source = _audioSource.get(); source && clip) source->PlayOneShot(clip);
}

void BarrelSFX::PlayRopeSFX() {
  // The tag is read on each call, so a wired event may call this on a barrel that does not hang
  // and nothing sounds.
  if (gameObject().CompareTag(Tags::HungBarrel)) PlayOnce(_tensionRope);
}

void BarrelSFX::PlayWoodSmash() { PlayOnce(_crushBarrel); }

KX_PROP_REGISTRATION(BarrelSFX) {
  RegisterComponent<BarrelSFX>("BarrelSFX", [](TypeBuilder<BarrelSFX>& d) {
    d.Field("_audioSource", &BarrelSFX::_audioSource)
        .Field("_tensionRope", &BarrelSFX::_tensionRope)
        .Field("_crushBarrel", &BarrelSFX::_crushBarrel)
        .Method("PlayRopeSFX", &BarrelSFX::PlayRopeSFX)
        .Method("PlayWoodSmash", &BarrelSFX::PlayWoodSmash);
  });
}

}  // namespace KX
