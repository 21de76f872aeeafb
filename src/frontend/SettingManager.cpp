#include "frontend/SettingManager.h"

#include "frontend/AmbientSoundTrack.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/prefs/PlainPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"  // Button.h needs it first
#include "platform/ui/Text.h"

namespace KX {
namespace {
constexpr const char* kMuteAmbient = "MuteAmbient";
constexpr const char* kMuteSfx = "MuteSFX";
constexpr const char* kShake = "Shake";
constexpr const char* kAimGuideLine = "AimGuideLine";  // 1: the straight line

bs::GameObject* Indicator(bs::Button* button) {
  if (!button) return nullptr;
  bs::Transform* on = button->transform().Find("On");
  return on ? &on->gameObject() : nullptr;
}
bool IsOff(const char* key) { return bs::PlainPrefs::GetInt(key) == 1; }
}  // namespace

void SettingManager::Awake() { SoundSettings(); }

void SettingManager::Start() {
  // The indicators show the stored choices, whatever the scene drew them as.
  for (auto [button, key] : {std::pair{_ambientMusic.get(), kMuteAmbient}, std::pair{_sfxButton.get(), kMuteSfx},
                             std::pair{_shakeButton.get(), kShake}, std::pair{_aimGuideButton.get(), kAimGuideLine}})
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
  const bool musicOn = !IsOff(kMuteAmbient), effectsOn = !IsOff(kMuteSfx);
  if (bs::GameObject* music = MusicObject()) music->SetActive(musicOn);
  if (bs::GameObject* sfx = _sfxAudioObject.get()) sfx->SetActive(effectsOn);
  // Every sound of play is an effect, not only the effects object's.
  if (bs::AudioSystem* audio = bs::AudioSystem::Current()) audio->SetEffectsMuted(!effectsOn);
  // Silence is hard to see in a replay or a bug report; this line says what was chosen.
  bs::Log::Info(std::string("Sound settings: music ") + (musicOn ? "on" : "off") + ", effects " +
                (effectsOn ? "on" : "off"));
}

void SettingManager::Toggle(bs::Button* button, const char* key) {
  bs::GameObject* on = Indicator(button);
  if (!on) return;
  const bool wasOn = on->activeSelf();
  on->SetActive(!wasOn);
  bs::PlainPrefs::SetInt(key, wasOn ? 1 : 0);
  bs::PlainPrefs::Save();
}

void SettingManager::AmbientToggle() {
  Toggle(_ambientMusic.get(), kMuteAmbient);
  SoundSettings();
}

void SettingManager::SFXToggle() {
  Toggle(_sfxButton.get(), kMuteSfx);
  SoundSettings();
}

void SettingManager::VibrationToggle() { Toggle(_shakeButton.get(), kShake); }

void SettingManager::AimGuideToggle() {
  Toggle(_aimGuideButton.get(), kAimGuideLine);
  ShowAimGuide();
}

bool SettingManager::AimGuideBounces() { return !IsOff(kAimGuideLine); }

void SettingManager::ShowAimGuide() {
  if (bs::Text* choice = _aimGuideChoice.get()) choice->text = AimGuideBounces() ? "Bounce" : "Line";
}

}  // namespace KX
