/*
 * Looks up clips by name in soundFX and plays them on one sound player, which Start finds or adds.
 * The mute setting is read on each call, so a change takes effect at the next one.
 */
#include "frontend/AudioEvent.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/prefs/PlainPrefs.h"
#include "shared/SaveKeys.h"

namespace {
bool EffectsMuted() { return bs::PlainPrefs::GetInt(KX::SaveKeys::MuteSFX) == 1; }
}  // namespace

void AudioEvent::Start() {
  source = GetComponent<bs::AudioSource>();
  if (!source) source = &gameObject().AddComponent<bs::AudioSource>();
  source->playOnAwake = false;
  SetClip("default");
}

void AudioEvent::SetClip(const std::string& clipName) {
  if (EffectsMuted() || !source) return;
  auto entry = std::find_if(soundFX.begin(), soundFX.end(), [&](const SFXProperty& p) { return p.name == clipName; });
  // An entry without a clip counts as unknown, and a later entry of the same name is not tried.
  if (entry == soundFX.end() || !entry->clip) {
    bs::Log::Info("Invalid clip: " + clipName);
    return;
  }
  source->clip = entry->clip;
}

void AudioEvent::PlayClip(const std::string& clipName) {
  if (EffectsMuted() || !source) return;
  SetClip(clipName);
  source->Play();
}
