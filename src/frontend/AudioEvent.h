#pragma once

#include <string>
#include <vector>

#include "frontend/SFXProperty.h"
#include "platform/core/Component.h"

namespace bs {
class AudioSource;
}

// Plays named clips on its own sound player, for the scenes' wired events
// (button clicks and the like); nothing at all while effects are muted.
class AudioEvent : public bs::Component {
 public:
  std::vector<SFXProperty> soundFX;  // the first entry of a name wins

  void Start() override;
  void PlayClip(const std::string& clipName);
  void PlayClip() { PlayClip("default"); }

 private:
  void SetClip(const std::string& clipName);

  bs::AudioSource* source = nullptr;
};
