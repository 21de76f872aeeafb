// The sound and vibration toggles, and the music player across scene loads.
#include <gmock/gmock.h>

#include "frontend/SoundFixture.h"
#include "platform/core/Log.h"
#include "platform/prefs/PlainPrefs.h"

namespace {

using test::SoundFixture;
using ::testing::ElementsAre;

// The fallback of -1 tells a choice that was never stored from a stored 0 or 1.
int Stored(const char* key) { return bs::PlainPrefs::GetInt(key, -1); }

// The choices go into the store before Open, so the scene comes up from them. A stored 1 means off
// and hides the indicator; a key with no value, as MuteSFX here, leaves its indicator shown.
TEST_F(SoundFixture, TheSceneStartsFromTheStoredChoicesAndSoDoTheIndicators) {
  bs::PlainPrefs::SetInt("MuteAmbient", 1);
  bs::PlainPrefs::SetInt("Shake", 1);
  Open("Level 1");
  auto& s = Settings();
  EXPECT_FALSE(s._ambientAudioObject->activeSelf());
  EXPECT_TRUE(s._sfxAudioObject->activeSelf());
  EXPECT_FALSE(On(s._ambientMusic.get()).activeSelf());
  EXPECT_TRUE(On(s._sfxButton.get()).activeSelf());
  EXPECT_FALSE(On(s._shakeButton.get()).activeSelf());
  EXPECT_THAT(Played(), ElementsAre());
}

// The four keys share one scene. The second click of each puts its choice back to 0, so the next
// key starts with the music and effects objects both on again.
TEST_F(SoundFixture, EachToggleFlipsItsIndicatorStoresTheChoiceAndSwitchesItsObject) {
  Open("Level 1");
  for (const char* key : {"MuteAmbient", "MuteSFX", "Shake", "AimGuideLine"}) {
    SCOPED_TRACE(key);
    auto& s = Settings();
    bs::Button* toggle = key == std::string("MuteAmbient") ? s._ambientMusic.get()
                         : key == std::string("MuteSFX")   ? s._sfxButton.get()
                         : key == std::string("Shake")     ? s._shakeButton.get()
                                                           : s._aimGuideButton.get();
    std::vector<std::tuple<bool, int, int, bool, bool>> seen;  // indicator, stored, saved, music, effects
    for (int click = 0; click < 2; ++click) {
      toggle->Click();
      const bool indicator = On(toggle).activeSelf();
      const int stored = Stored(key);
      const bool music = s._ambientAudioObject->activeSelf(), effects = s._sfxAudioObject->activeSelf();
      // The second Stored call reads past the restart, so it catches a choice that changed in
      // memory but was not saved.
      bs::PlainPrefs::Restart();  // what reached the disk
      seen.emplace_back(indicator, stored, Stored(key), music, effects);
    }
    const bool m = key == std::string("MuteAmbient"), e = key == std::string("MuteSFX");
    // The first click turns off just the key's own object: for MuteSFX, m is false and e is true,
    // so music reads true and effects false. Shake and AimGuideLine leave both on. The second
    // click has to store a 0, since a removed key would read -1.
    EXPECT_THAT(seen, ElementsAre(std::tuple{false, 1, 1, !m, !e}, std::tuple{true, 0, 0, true, true}));
  }
}

TEST_F(SoundFixture, TheAimGuideChoiceIsNamedOnThePanelAndHeldAcrossScenes) {
  Open("Level 1");
  EXPECT_TRUE(KX::SettingManager::AimGuideBounces());  // the bounce guide unless the line is chosen
  EXPECT_EQ(Settings()._aimGuideChoice->text, "Bounce");
  Settings()._aimGuideButton->Click();
  EXPECT_FALSE(KX::SettingManager::AimGuideBounces());
  EXPECT_EQ(Settings()._aimGuideChoice->text, "Line");
  Open("Level 2");
  EXPECT_FALSE(On(Settings()._aimGuideButton.get()).activeSelf());
  EXPECT_EQ(Settings()._aimGuideChoice->text, "Line");
}

TEST_F(SoundFixture, SwitchingEffectsOffSilencesEverySoundOfPlayButNotTheMusic) {
  Open("Level 1");
  Frames(2);
  auto& enemy = bs::SceneManager::GetActiveScene().CreateObject("Enemy").AddComponent<bs::AudioSource>();
  enemy.playOnAwake = false;
  enemy.clip = bs::AudioClip::Load("ding");
  enemy.loop = true;
  enemy.Play();
  Settings()._sfxButton->Click();
  EXPECT_FALSE(enemy.isPlaying());
  // Neither a new Play nor a one-shot may get through while effects are off: a leak would add a
  // second "ding" or a "pop" to the list.
  enemy.Play();
  enemy.PlayOneShot(bs::AudioClip::Load("pop"));
  Frames(2);
  EXPECT_THAT(Played(), ElementsAre("tune", "ding"));
  EXPECT_TRUE(Music().GetComponent<bs::AudioSource>()->isPlaying());

  Open("Level 2");  // the choice holds in the next scene
  EXPECT_FALSE(Settings()._sfxAudioObject->activeSelf());
  EXPECT_TRUE(bs::AudioSystem::Current()->effectsMuted());
  Settings()._sfxButton->Click();
  Frames(1);  // the effects object's first frame
  Find<AudioEvent>().PlayClip();
  EXPECT_THAT(Played(), ElementsAre("tune", "ding", "pop"));
}

TEST_F(SoundFixture, TheMusicPlaysOnAcrossSceneLoadsWithOnePlayer) {
  Open("Level 1");
  Frames(2);
  bs::GameObject* kept = &Music();
  Open("Level 2");
  Frames(2);
  std::size_t players = 0;
  // Each loaded scene is searched because the kept player need not sit in the active one. Level 2
  // builds a music player of its own, which has to be gone by now.
  for (bs::Scene* scene : bs::SceneManager::LoadedScenes())
    players += scene->FindObjectsOfType<KX::AmbientSoundTrack>(true).size();
  EXPECT_EQ(players, 1u);
  EXPECT_EQ(&Music(), kept);
  EXPECT_THAT(Played(), ElementsAre("tune"));  // started once, never again
  EXPECT_EQ(kept->GetComponent<bs::AudioSource>()->volume, 0.2f);
}

TEST_F(SoundFixture, MutingInALaterSceneSilencesTheKeptPlayerAndHoldsAcrossLoads) {
  Open("Level 1");
  Frames(2);
  Open("Level 2");
  Frames(2);
  // Level 2's settings were wired to that scene's own music object, yet the player that lives on
  // is the one from Level 1. The click has to reach the kept one.
  Settings()._ambientMusic->Click();
  EXPECT_FALSE(Music().activeSelf());
  EXPECT_FALSE(Music().GetComponent<bs::AudioSource>()->isPlaying());
  Open("Level 3");
  Frames(2);
  EXPECT_FALSE(Music().activeSelf());
  EXPECT_FALSE(On(Settings()._ambientMusic.get()).activeSelf());
  Settings()._ambientMusic->Click();
  Frames(2);
  EXPECT_TRUE(Music().GetComponent<bs::AudioSource>()->isPlaying());
}

TEST_F(SoundFixture, MusicMutedAtLaunchStartsWhenSwitchedOn) {
  bs::PlainPrefs::SetInt("MuteAmbient", 1);
  Open("Level 1");
  // Both loads happen with the music off, so no player has started when the switch is clicked in
  // the second scene.
  Open("Level 2");
  Frames(2);
  EXPECT_THAT(Played(), ElementsAre());
  Settings()._ambientMusic->Click();
  Frames(2);
  EXPECT_THAT(Played(), ElementsAre("tune"));
  Open("Level 3");
  Frames(2);
  EXPECT_THAT(Played(), ElementsAre("tune"));
}

TEST_F(SoundFixture, AMusicPlayerWithoutItsClipWarnsAndStaysSilent) {
  bs::LogCapture log;
  // The object gets neither an AudioSource nor a clip. Open is not called, so no fixture scene
  // puts a working player beside it.
  engine.scenes().active().CreateObject("Lone").AddComponent<KX::AmbientSoundTrack>();
  Frames(2);
  EXPECT_TRUE(log.Contains(bs::LogLevel::Warning, "Audio clip or Audio Source not assigned."));
  EXPECT_THAT(Played(), ElementsAre());
}

}  // namespace
