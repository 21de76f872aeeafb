#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace bs {

// The sound device through SDL2_mixer: every clip is decoded once, on its
// first play, and played on a free mixer channel.
class MixerAudioBackend final : public AudioBackend {
 public:
  // Null, with an error line, when there is no sound device.
  static std::unique_ptr<MixerAudioBackend> Open();
  ~MixerAudioBackend() override;
  MixerAudioBackend(const MixerAudioBackend&) = delete;
  MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

  const char* name() const override { return "mixer"; }
  VoiceId Play(const AudioClip& clip, float volume, bool loop, bool oneShot) override;
  void Stop(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  bool IsPlaying(VoiceId voice) const override;
  void SetPaused(bool paused) override;

 private:
  MixerAudioBackend() = default;
  // The channel of a voice that is still the newest sound on it, else -1.
  int ChannelOf(VoiceId voice) const;

  std::map<std::string, void*> chunks_;  // decoded clips by file; null once a decode failed
  std::vector<std::uint32_t> serials_;   // per channel, moves on with each sound
};

}  // namespace bs
