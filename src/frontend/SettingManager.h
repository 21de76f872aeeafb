#pragma once

#include <string_view>

#include "platform/core/Component.h"

namespace bs {
class Button;
class Text;
}  // namespace bs

namespace KX {

// The settings panel's toggles: music, sound effects, vibration and the aim
// guide (on: the bounce guide, off: the straight line). Each click flips the
// toggle's "On" indicator and stores the choice (1 = off); music and effects
// are switched on or off at once, the aim guide at the next touch.
class SettingManager : public bs::Component {
 public:
  bs::Ref<bs::Button> _ambientMusic;
  bs::Ref<bs::Button> _sfxButton;
  bs::Ref<bs::Button> _shakeButton;
  bs::Ref<bs::Button> _aimGuideButton;
  bs::Ref<bs::Text> _aimGuideChoice;  // names the guide chosen
  bs::Ref<bs::GameObject> _ambientAudioObject;
  bs::Ref<bs::GameObject> _sfxAudioObject;

  void Awake() override;
  void Start() override;

  void AmbientToggle();
  void SFXToggle();
  void VibrationToggle();
  void AimGuideToggle();
  // Whether the aim guide follows the bounce (the default) rather than the straight line.
  static bool AimGuideBounces();
  // Applies the stored music and effects choices to their objects.
  void SoundSettings();

 private:
  void Toggle(bs::Button* button, std::string_view key);
  // The music object the choice applies to: the kept music player once there
  // is one (this scene's own copy then removes itself), else the scene's own.
  bs::GameObject* MusicObject() const;
  void ShowAimGuide();
};

}  // namespace KX
