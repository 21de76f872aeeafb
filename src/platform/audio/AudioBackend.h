#pragma once

#include <cstdint>

namespace bs {

class AudioClip;

// One playing sound; 0 is none. A voice id stays unique after its sound
// ends, so a stale id never touches a newer sound.
using VoiceId = std::uint64_t;

// Copies of one clip that sound at once: a crowd laughing together is as
// loud as three laughs, and a further copy does not start.
inline constexpr int kCopiesOfAClip = 3;

// Where sounds go: the sound device, or nowhere (headless runs).
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual const char* name() const = 0;
  // Starts a clip at a volume (0..1); `oneShot` only tells records apart.
  // Returns 0 when the sound cannot start, or when kCopiesOfAClip copies of
  // the clip already play.
  virtual VoiceId Play(const AudioClip& clip, float volume, bool loop, bool oneShot) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  virtual bool IsPlaying(VoiceId voice) const = 0;
  // Once per frame, in the audio phase.
  virtual void Update() {}
  // Holds every sound where it is while the app is in the background.
  virtual void SetPaused(bool paused) { (void)paused; }
};

}  // namespace bs
