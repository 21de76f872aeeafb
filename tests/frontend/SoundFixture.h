/*
 * Runs the real audio system on a silent backend that records what was played, so tests can check
 * sounds by clip name. The constructor writes the clip files and registers three scenes of the
 * same make. A test stores any starting choices first, then calls Open to load a scene and run its
 * first frame, clicks toggles or runs more frames, and reads Played. The scene objects are looked
 * up again on each call, since a load replaces them, while the music player is reached through its
 * static instance.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "frontend/AmbientSoundTrack.h"
#include "frontend/AudioEvent.h"
#include "frontend/SettingManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/audio/SoundFiles.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"  // Button.h needs it first
#include "platform/ui/Text.h"
#include "support/SavesFolder.h"

namespace test {

// Headless sound with three clips ("tune", "pop", "ding") and scenes that
// carry what a level's menu has for sound: a music player, an effects object
// with named clips, and the settings with their three toggles.
struct SoundFixture : ::testing::Test {
  // The running test's name goes into the folder name. This member comes first because clips is
  // built from its path, and because members are destroyed in reverse order, so it outlives the
  // engine and the audio system.
  SavesFolder saves{"sound-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())};
  std::filesystem::path clips = saves.path() / "clips";
  bs::Engine engine;
  bs::AudioSystem audio{bs::AudioSystem::MakeBackend(true)};

  // The files are written before the search folder is set and before any scene can load, since the
  // scene builders load the clips by name.
  SoundFixture() {
    std::filesystem::create_directories(clips);
    for (const char* name : {"tune", "pop", "ding"}) WriteWav(clips / (std::string(name) + ".wav"), {0.25});
    bs::AudioClip::SetSearchDirs({clips});
    engine.AddSystem(audio);
    for (const char* name : {"Level 1", "Level 2", "Level 3"}) AddScene(name);
  }
  // The audio system is destroyed before the engine, being declared after it, so the engine has to
  // let go of it first. The clip cache and search folders are static and would otherwise carry
  // over into the next test.
  ~SoundFixture() override {
    engine.RemoveSystem(audio);
    bs::AudioClip::ClearCache();
    bs::AudioClip::SetSearchDirs({});
  }

  void AddScene(const std::string& name) {
    engine.scenes().AddScene(name, [](bs::Scene& s, std::string&) {
      auto& music = s.CreateObject("Music");
      auto& player = music.AddComponent<bs::AudioSource>();
      player.loop = true;
      music.AddComponent<KX::AmbientSoundTrack>()._ambientSoundClip = bs::AudioClip::Load("tune");
      auto& effects = s.CreateObject("Sound Effects");
      effects.AddComponent<bs::AudioSource>();
      // The two "win" entries show which one is taken for a repeated name, and "empty" is a name
      // with no clip behind it.
      effects.AddComponent<AudioEvent>().soundFX = {{"default", bs::AudioClip::Load("pop")},
                                                    {"win", bs::AudioClip::Load("ding")},
                                                    {"win", bs::AudioClip::Load("pop")},
                                                    {"empty", nullptr}};
      auto& settings = s.CreateObject("Settings").AddComponent<KX::SettingManager>();
      auto toggle = [&](const char* toggleName) {
        auto& o = s.CreateObject(toggleName, &settings.transform());
        s.CreateObject("On", &o.transform());  // shown, as the panel is drawn
        return &o.AddComponent<bs::Button>();
      };
      settings._ambientMusic = toggle("Music Toggle");
      settings._sfxButton = toggle("Sound Toggle");
      settings._shakeButton = toggle("Vibration Toggle");
      settings._aimGuideButton = toggle("Aim Guide Toggle");
      settings._aimGuideChoice = &s.CreateObject("Aim Guide Choice", &settings.transform()).AddComponent<bs::Text>();
      settings._ambientAudioObject = &music;
      settings._sfxAudioObject = &effects;
      return true;
    });
  }

  void Open(const std::string& name) {
    // A failed load ends Open but not the test that called it, because ASSERT returns only from
    // the function it stands in.
    ASSERT_TRUE(engine.scenes().LoadNow(name));
    engine.RunFrame(1 / 60.f);
  }
  void Frames(int n) { engine.RunFrames(n, 1 / 60.f); }

  template <class T>
  T& Find() {
    T* found = bs::SceneManager::GetActiveScene().FindObjectOfType<T>(true);
    EXPECT_NE(found, nullptr);
    return *found;
  }
  KX::SettingManager& Settings() { return Find<KX::SettingManager>(); }
  static bs::GameObject& On(bs::Button* toggle) { return toggle->transform().Find("On")->gameObject(); }
  // Goes through the instance and not the active scene, because the player that is kept may have
  // come from an earlier scene.
  bs::GameObject& Music() { return KX::AmbientSoundTrack::instance()->gameObject(); }
  // The clips played so far, by name.
  std::vector<std::string> Played() {
    std::vector<std::string> names;
    for (const bs::PlayedSound& p : audio.silent()->played()) names.emplace_back(p.clip);
    return names;
  }
};

}  // namespace test
