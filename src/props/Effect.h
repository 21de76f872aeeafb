#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Math.h"
#include "platform/core/ObjectTemplate.h"

namespace KX {

// What a contact shows and sounds like; either may be missing.
struct Effect {
  const bs::ObjectTemplate* VFX = nullptr;
  bs::AudioClipPtr SFX;
  bs::Vec3 localPosOffset{0, 0, 0};  // m, added to the requested position
};

}  // namespace KX
