#pragma once

#include <string>

#include "platform/audio/AudioClip.h"

// A sound clip under a name, for AudioEvent.
struct SFXProperty {
  std::string name;  // compared exactly
  bs::AudioClipPtr clip;
};
