#pragma once

#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace bs {

// A sound player on a scene object: one selected clip that Play starts from
// the beginning, and any number of one-shots on top. Its sounds stop when
// it is disabled, its object deactivated or destroyed. Volume changes reach
// sounds already playing at the end of the frame.
class AudioSource : public Component {
 public:
  // Room for a few one-shots at once, made with the player, so that playing
  // one allocates nothing.
  AudioSource() { oneShots_.reserve(4); }
  ~AudioSource() override;

  AudioClipPtr clip;        // the selected clip; may be empty
  float volume = 1;         // 0..1
  bool loop = false;        // read when the selected clip starts
  bool playOnAwake = true;  // play the selected clip when enabled, or as soon as one is selected
  bool music = false;       // plays on while the sound effects are switched off

  // Starts the selected clip from the beginning, cutting off its last play.
  // A disabled or inactive player plays nothing (a warning says so), nor
  // does a player of effects while they are switched off.
  void Play();
  // Stops the selected clip and every one-shot.
  void Stop();
  // Plays `oneShot` once at volume × `volumeScale`, leaving the selected clip alone.
  void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1);
  // Whether the selected clip is playing (one-shots don't count).
  bool isPlaying() const;

  void OnEnable() override;
  void OnDisable() override;

  // Engine side, once per frame by AudioSystem: passes volume changes on and
  // forgets finished sounds. False when nothing is left to look after.
  bool Sync(AudioBackend& backend);
  // The backend is going away: its voices mean nothing any more.
  void ForgetVoices();
  // Another backend takes over: the selected clip, if it still plays, starts
  // there afresh; one-shots end (they are short).
  void MoveVoices(AudioBackend& from, AudioBackend& to);

 private:
  struct OneShot {
    VoiceId voice;
    float scale;
  };
  AudioBackend* Backend();
  bool CanPlay() const;
  bool Silenced() const;

  VoiceId voice_ = 0;
  std::vector<OneShot> oneShots_;
  bool playPending_ = false;  // play on awake, waiting for a clip
  bool registered_ = false;   // in the audio system's list
  float sentVolume_ = 1;
};

}  // namespace bs
