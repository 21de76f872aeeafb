/*
 * Turns a scene object's requests to play, stop and change volume into voices of the current audio
 * backend. A source that has sounds, or waits for a clip, stays in the AudioSystem's list. Once
 * per frame that system calls Sync, which forgets ended voices, passes on volume changes and
 * reports whether the source may leave the list.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"

namespace bs {

AudioBackend* AudioSource::Backend() {
  AudioSystem* system = AudioSystem::Current();
  if (!system) {
    static bool told = false;
    if (!told) Log::Warning("a sound was asked for without an AudioSystem; nothing plays");
    told = true;
    return nullptr;
  }
  if (!registered_) {
    system->Register(*this);
    registered_ = true;
  }
  return &system->backend();
}

AudioSource::~AudioSource() {
  // The system's list holds raw pointers, so a source must leave it before its memory goes.
  if (registered_)
    if (AudioSystem* system = AudioSystem::Current()) system->Unregister(*this);
}

bool AudioSource::CanPlay() const {
  if (isActiveAndEnabled()) return true;
  Log::Warning("'" + gameObject().name() + "' cannot play: its sound player is disabled or inactive");
  return false;
}

bool AudioSource::Silenced() const {
  AudioSystem* system = AudioSystem::Current();
  return !music && system && system->effectsMuted();
}

void AudioSource::Play() {
  // Play takes the place of a waiting play on awake, even when nothing can sound now.
  playPending_ = false;
  if (!CanPlay() || Silenced()) return;
  AudioBackend* backend = Backend();
  if (!backend || !clip) return;
  // Ended first, so that the old voice does not count against kCopiesOfAClip when the same clip
  // restarts.
  if (voice_) backend->Stop(voice_);
  sentVolume_ = volume;
  voice_ = backend->Play(*clip, volume, loop, false);
}

void AudioSource::Stop() {
  playPending_ = false;
  AudioSystem* system = AudioSystem::Current();
  if (!system) return;
  if (voice_) system->backend().Stop(voice_);
  for (const OneShot& s : oneShots_) system->backend().Stop(s.voice);
  voice_ = 0;
  oneShots_.clear();
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
  if (!oneShot) {
    Log::Warning("PlayOneShot on '" + gameObject().name() + "' without a clip");
    return;
  }
  if (!CanPlay() || Silenced()) return;
  AudioBackend* backend = Backend();
  if (!backend) return;
  if (VoiceId v = backend->Play(*oneShot, volume * volumeScale, false, true)) oneShots_.push_back({v, volumeScale});
}

bool AudioSource::isPlaying() const {
  AudioSystem* system = AudioSystem::Current();
  return system && voice_ && system->backend().IsPlaying(voice_);
}

void AudioSource::OnEnable() {
  if (!playOnAwake) return;
  if (clip) {
    Play();
  } else if (AudioSystem::Current()) {
    Backend();  // registers, so the audio phase sees the clip arrive
    playPending_ = true;
  }
}

void AudioSource::OnDisable() {
  Stop();
  if (registered_) {
    if (AudioSystem* system = AudioSystem::Current()) system->Unregister(*this);
    registered_ = false;
  }
}

bool AudioSource::Sync(AudioBackend& backend) {
  if (playPending_) {
    if (!playOnAwake)
      playPending_ = false;
    else if (clip)
      Play();
  }
  if (voice_ && !backend.IsPlaying(voice_)) voice_ = 0;
  std::erase_if(oneShots_, [&](const OneShot& s) { return !backend.IsPlaying(s.voice); });
  // One-shots keep their own scale: at volume 0.5, one started with scale 0.8 is set to 0.4.
  if (volume != sentVolume_) {
    sentVolume_ = volume;
    if (voice_) backend.SetVolume(voice_, volume);
    for (const OneShot& s : oneShots_) backend.SetVolume(s.voice, volume * s.scale);
  }
  const bool busy = voice_ || !oneShots_.empty() || playPending_;
  // Goes with the false result, on which the system drops the source; the next play registers it
  // again.
  if (!busy) registered_ = false;
  return busy;
}

void AudioSource::MoveVoices(AudioBackend& from, AudioBackend& to) {
  for (const OneShot& s : oneShots_) from.Stop(s.voice);
  oneShots_.clear();
  if (!voice_) return;
  const bool playing = from.IsPlaying(voice_);
  from.Stop(voice_);
  // Voice ids belong to the backend that gave them, so the old one must not be kept. Starting at
  // sentVolume_ lets the next Sync still notice a changed volume.
  voice_ = playing && clip ? to.Play(*clip, sentVolume_, loop, false) : 0;
}

void AudioSource::ForgetVoices() {
  voice_ = 0;
  oneShots_.clear();
  registered_ = false;
}

}  // namespace bs
