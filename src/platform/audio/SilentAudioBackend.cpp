#include "platform/audio/SilentAudioBackend.h"

#include <algorithm>

#include "platform/audio/AudioClip.h"
#include "platform/core/Time.h"

namespace bs {

VoiceId SilentAudioBackend::Play(const AudioClip& clip, float volume, bool loop, bool oneShot) {
  const auto copies = std::count_if(voices_.begin(), voices_.end(), [&](const Voice& v) {
    return v.clip == clip.name() && (v.loop || Time::UnscaledTime() < v.endsAt);
  });
  if (copies >= kCopiesOfAClip) return 0;
  played_.push_back({clip.name(), Time::GameTime(), Time::FrameCount(), oneShot, loop, volume});
  const VoiceId id = next_++;
  voices_.push_back({id, Time::UnscaledTime() + clip.length(), loop, clip.name()});
  return id;
}

void SilentAudioBackend::Stop(VoiceId voice) {
  std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

void SilentAudioBackend::SetVolume(VoiceId, float) {}

bool SilentAudioBackend::IsPlaying(VoiceId voice) const {
  auto it = std::find_if(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
  return it != voices_.end() && (it->loop || Time::UnscaledTime() < it->endsAt);
}

void SilentAudioBackend::Update() {
  const double now = Time::UnscaledTime();
  std::erase_if(voices_, [now](const Voice& v) { return !v.loop && now >= v.endsAt; });
}

}  // namespace bs
