/*
 * Keeps a record of sound without playing any: Play appends to a log of what started and to a list
 * of live voices, each with an end on the unscaled clock. IsPlaying reads that clock itself, so a
 * voice ends on time even before Update drops its entry. Ids rise and are appended, which keeps
 * the list sorted for the binary search.
 */
#include "platform/audio/SilentAudioBackend.h"

#include <algorithm>

#include "platform/audio/AudioClip.h"
#include "platform/core/Time.h"

namespace bs {

namespace {
constexpr std::size_t kVoicesReserved = 256;
constexpr std::size_t kPlayedReserved = 1024;

// The voices are sorted by id: a binary search finds one.
template <class Voices>
auto FindVoice(Voices& voices, VoiceId voice) {
  auto it = std::lower_bound(voices.begin(), voices.end(), voice,
                             [](const auto& entry, VoiceId id) { return entry.first < id; });
  // lower_bound gives the first id not below the one asked for: with voices 3 and 5 left, a search
  // for 4 lands on 5 and must count as missing.
  return it != voices.end() && it->first == voice ? it : voices.end();
}
}  // namespace

SilentAudioBackend::SilentAudioBackend() {
  voices_.reserve(kVoicesReserved);
  played_.reserve(kPlayedReserved);
}

std::string_view SilentAudioBackend::Interned(const std::string& name) { return *names_.insert(name).first; }

VoiceId SilentAudioBackend::Play(const AudioClip& clip, float volume, bool loop, bool oneShot) {
  const std::string_view name = Interned(clip.name());
  // No more than a few copies of each clip sound, so this look stays short.
  const auto copies = std::count_if(voices_.begin(), voices_.end(), [&](const auto& entry) {
    const Voice& v = entry.second;
    return v.clip == name && (v.loop || Time::UnscaledTime() < v.endsAt);
  });
  // Ids start at 1, so 0 can't be mistaken for a voice; a refused sound is not logged either.
  if (copies >= kCopiesOfAClip) return 0;
  played_.push_back({name, Time::GameTime(), Time::FrameCount(), oneShot, loop, volume});
  const VoiceId id = next_++;
  voices_.emplace_back(id, Voice{Time::UnscaledTime() + clip.length(), loop, name});
  return id;
}

void SilentAudioBackend::Stop(VoiceId voice) {
  if (auto it = FindVoice(voices_, voice); it != voices_.end()) voices_.erase(it);
}

void SilentAudioBackend::SetVolume(VoiceId, float) {}

bool SilentAudioBackend::IsPlaying(VoiceId voice) const {
  auto it = FindVoice(voices_, voice);
  return it != voices_.end() && (it->second.loop || Time::UnscaledTime() < it->second.endsAt);
}

void SilentAudioBackend::Update() {
  const double now = Time::UnscaledTime();
  std::erase_if(voices_, [now](const auto& entry) { return !entry.second.loop && now >= entry.second.endsAt; });
}

}  // namespace bs
