#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace bs {

// One sound a run asked for.
struct PlayedSound {
  std::string_view clip;  // the clip's name, kept by the backend
  double gameTime = 0;    // scaled seconds when it started
  std::int64_t frame = 0;
  bool oneShot = false;
  bool loop = false;
  float volume = 1;  // 0..1, the source's volume times any one-shot scale
};

// The headless backend: plays nothing, records every sound it starts, and
// counts a sound as playing for its clip's length of unscaled time.
class SilentAudioBackend final : public AudioBackend {
 public:
  SilentAudioBackend();
  const char* name() const override { return "silent"; }
  VoiceId Play(const AudioClip& clip, float volume, bool loop, bool oneShot) override;
  void Stop(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  bool IsPlaying(VoiceId voice) const override;
  void Update() override;

  const std::vector<PlayedSound>& played() const { return played_; }
  void ClearPlayed() { played_.clear(); }

 private:
  struct Voice {
    double endsAt;  // unscaled seconds; never for a loop
    bool loop;
    std::string_view clip;  // its name
  };
  // Each clip's name once, so a sound played does not copy its name onto the
  // heap (node-based: the views stay valid).
  std::string_view Interned(const std::string& name);

  std::unordered_set<std::string> names_;
  // By id, in the order they were started (ids only grow, so it stays
  // sorted): every source asks after its voice each frame, so with thousands
  // of sources a search of a list would cost their number squared; a vector
  // kept reserved, unlike a map's nodes, takes nothing from the heap per sound.
  std::vector<std::pair<VoiceId, Voice>> voices_;
  std::vector<PlayedSound> played_;
  VoiceId next_ = 1;
};

}  // namespace bs
