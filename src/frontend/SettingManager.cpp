/*
 * Keeps the player's sound, vibration and aim guide choices in the plain preferences and applies
 * them to the scene. Awake applies the sound choices, and Start then matches the indicators to the
 * store and connects the buttons. A click goes through Toggle, which flips the indicator and saves
 * the choice; the sound and aim guide handlers then read the store again to apply it.
 */
#include "frontend/SettingManager.h"

#include "frontend/AmbientSoundTrack.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/prefs/PlainPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"  // Button.h needs it first
#include "platform/ui/Text.h"
#include "shared/SaveKeys.h"

namespace KX {
namespace {

// The indicator is the button's child named "On"; null means that there is no button or no such
// child.
bs::GameObject* Indicator(bs::Button* button) {
  if (!button) return nullptr;
  bs::Transform* on = button->transform().Find("On");
  return on ? &on->gameObject() : nullptr;
}
// Only a stored 1 means off, so any other value counts as on.
bool IsOff(std::string_view key) { return bs::PlainPrefs::GetInt(key) == 1; }
}  // namespace

void SettingManager::Awake() { SoundSettings(); }

void SettingManager::Start() {
  // The indicators show the stored choices, whatever the scene drew them as.
  for (auto [button, key] :
       {std::pair{_ambientMusic.get(), SaveKeys::MuteAmbient}, std::pair{_sfxButton.get(), SaveKeys::MuteSFX},
        std::pair{_shakeButton.get(), SaveKeys::Shake}, std::pair{_aimGuideButton.get(), SaveKeys::AimGuideLine}})
    if (bs::GameObject* on = Indicator(button)) on->SetActive(!IsOff(key));
  ShowAimGuide();
  if (_ambientMusic) _ambientMusic->onClick.AddListener([this] { AmbientToggle(); });
  if (_sfxButton) _sfxButton->onClick.AddListener([this] { SFXToggle(); });
  if (_shakeButton) _shakeButton->onClick.AddListener([this] { VibrationToggle(); });
  if (_aimGuideButton) _aimGuideButton->onClick.AddListener([this] { AimGuideToggle(); });
}

bs::GameObject* SettingManager::MusicObject() const {
  if (AmbientSoundTrack* kept = AmbientSoundTrack::instance()) return &kept->gameObject();
  return _ambientAudioObject.get();
}

void SettingManager::SoundSettings() {
  const bool musicOn = !IsOff(SaveKeys::MuteAmbient), effectsOn = !IsOff(SaveKeys::MuteSFX);
  if (bs::GameObject* music = MusicObject()) music->SetActive(musicOn);
  if (bs::GameObject* sfx = _sfxAudioObject.get()) sfx->SetActive(effectsOn);
  // Every sound of play is an effect, not only the effects object's.
  if (bs::AudioSystem* audio = bs::AudioSystem::Current()) audio->SetEffectsMuted(!effectsOn);
  // Silence is hard to see in a replay or a bug report; this line says what was chosen.
  bs::Log::Info(std::string("Sound settings: music ") + (musicOn ? "on" : "off") + ", effects " +
                (effectsOn ? "on" : "off"));
}

// The current state is taken from the indicator and not from the store, which is why Start has to
// align the two before the first click. A visible indicator is hidden and 1 is stored; the next
// click shows it again and stores 0. Without an indicator nothing is stored.
void SettingManager::Toggle(bs::Button* button, std::string_view key) {
  bs::GameObject* on = Indicator(button);
  if (!on) return;
  const bool wasOn = on->activeSelf();
  on->SetActive(!wasOn);
  bs::PlainPrefs::SetInt(key, wasOn ? 1 : 0);
  bs::PlainPrefs::Save();
}

void SettingManager::AmbientToggle() {
  Toggle(_ambientMusic.get(), SaveKeys::MuteAmbient);
  // Has to follow Toggle, since SoundSettings takes the choice from the store and would otherwise
  // apply the old one.
  SoundSettings();
}

void SettingManager::SFXToggle() {
  Toggle(_sfxButton.get(), SaveKeys::MuteSFX);
  SoundSettings();
}

// Vibration is only stored here; there is no object to switch.
void SettingManager::VibrationToggle() { Toggle(_shakeButton.get(), SaveKeys::Shake); }

void SettingManager::AimGuideToggle() {
  Toggle(_aimGuideButton.get(), SaveKeys::AimGuideLine);
  ShowAimGuide();
}

// Reads the store on each call and needs no settings panel, so a caller gets the latest choice.
bool SettingManager::AimGuideBounces() { return !IsOff(SaveKeys::AimGuideLine); }

void SettingManager::ShowAimGuide() {
  if (bs::Text* choice = _aimGuideChoice.get()) choice->text = AimGuideBounces() ? "Bounce" : "Line";
}

}  // namespace KX
