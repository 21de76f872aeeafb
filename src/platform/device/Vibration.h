#pragma once

namespace bs {

// One short buzz of the device: a rumble through SDL's haptics when the
// machine has a rumble device, otherwise just a log line.
class Vibration {
 public:
  Vibration() = default;
  ~Vibration();
  Vibration(const Vibration&) = delete;
  Vibration& operator=(const Vibration&) = delete;

  void Buzz();

 private:
  void Open();

  bool opened_ = false;     // the haptics were looked for
  void* haptic_ = nullptr;  // SDL_Haptic, when one rumbles
};

}  // namespace bs
