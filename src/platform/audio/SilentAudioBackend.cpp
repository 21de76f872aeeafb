#include "platform/audio/SilentAudioBackend.h"

#include <algorithm>

#include "platform/audio/AudioClip.h"
#include "platform/core/Time.h"

namespace bs {

VoiceId SilentAudioBackend::Play(const AudioClip& clip, float volume, bool loop, bool oneShot) {
  // No more than a few copies of each clip sound, so this look stays short.
  const auto copies = std::count_if(voices_.begin(), voices_.end(), [&](const auto& entry) {
    const Voice& v = entry.second;
    return v.clip == clip.name() && (v.loop || Time::UnscaledTime() < v.endsAt);
  });
  if (copies >= kCopiesOfAClip) return 0;
  played_.push_back({clip.name(), Time::GameTime(), Time::FrameCount(), oneShot, loop, volume});
  const VoiceId id = next_++;
  voices_.emplace(id, Voice{Time::UnscaledTime() + clip.length(), loop, clip.name()});
  return id;
}

void SilentAudioBackend::Stop(VoiceId voice) { voices_.erase(voice); }

void SilentAudioBackend::SetVolume(VoiceId, float) {}

bool SilentAudioBackend::IsPlaying(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it != voices_.end() && (it->second.loop || Time::UnscaledTime() < it->second.endsAt);
}

void SilentAudioBackend::Update() {
  const double now = Time::UnscaledTime();
  std::erase_if(voices_, [now](const auto& entry) { return !entry.second.loop && now >= entry.second.endsAt; });
}

}  // namespace bs
