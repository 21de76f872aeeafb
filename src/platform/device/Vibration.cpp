/*
 * Looks for a rumble device on the first Buzz and keeps the first one that initialises; when none
 * plays, the buzz becomes a log line.
 */
#include "platform/device/Vibration.h"

#include <SDL.h>

#include "platform/core/Log.h"

namespace bs {
namespace {
constexpr float kStrength = 0.6f;  // 0..1
constexpr Uint32 kLengthMs = 200;
}  // namespace

Vibration::~Vibration() {
  // The device is closed before its subsystem shuts down.
  if (haptic_) SDL_HapticClose(static_cast<SDL_Haptic*>(haptic_));
  if (opened_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void Vibration::Open() {
  opened_ = true;
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) < 0) {
    // Left false so the next Buzz tries again and the destructor skips the matching quit.
    opened_ = false;
    return;
  }
  for (int i = 0; i < SDL_NumHaptics() && !haptic_; ++i) {
    SDL_Haptic* h = SDL_HapticOpen(i);
    if (!h) continue;
    if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0)
      haptic_ = h;
    else
      SDL_HapticClose(h);
  }
}

void Vibration::Buzz() {
  if (!opened_) Open();
  if (haptic_ && SDL_HapticRumblePlay(static_cast<SDL_Haptic*>(haptic_), kStrength, kLengthMs) == 0) return;
  Log::Info("vibrate");
}

}  // namespace bs
