#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/core/Engine.h"

namespace bs {

class AudioSource;
class SilentAudioBackend;

// The sound of the game: owns the backend and, in the frame's audio phase,
// keeps the sources' playing sounds in step with them. One exists at a time.
class AudioSystem final : public EngineSystem {
 public:
  explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // The silent backend when headless; otherwise the sound device, or the
  // silent backend with an error line when there is none.
  static std::unique_ptr<AudioBackend> MakeBackend(bool headless);
  static AudioSystem* Current();

  // Opens a backend (the sound device) at the end of the first frame, so
  // that the first picture waits for no sound device (one that is missing
  // holds SDL up for a tenth of a second); what plays meanwhile moves over.
  using BackendOpener = std::function<std::unique_ptr<AudioBackend>()>;
  void OpenAfterFirstFrame(BackendOpener opener) { opener_ = std::move(opener); }
  // The sound device, or null with an error line.
  static std::unique_ptr<AudioBackend> OpenDevice();

  AudioBackend& backend() { return *backend_; }
  // The headless backend's records, or null with a sound device.
  SilentAudioBackend* silent();

  void UpdateAudio() override;

  // The player's switch for sound effects: while they are off, every player
  // not marked as music plays nothing, and what they play stops at once.
  void SetEffectsMuted(bool muted);
  bool effectsMuted() const { return effectsMuted_; }

  // Engine side: sources with sounds to look after.
  void Register(AudioSource& source);
  void Unregister(AudioSource& source);

 private:
  std::unique_ptr<AudioBackend> backend_;
  std::vector<AudioSource*> sources_;
  BackendOpener opener_;
  bool effectsMuted_ = false;
};

}  // namespace bs
