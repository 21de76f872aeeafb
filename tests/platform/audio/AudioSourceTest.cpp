/*
 * Plays short generated clips through audio sources on a headless engine and checks what the
 * silent backend recorded. A fixture writes the clips, loads them and adds the audio system to the
 * engine; its helpers make speakers and advance time in steps of a sixtieth of a second. The tests
 * read two things: the backend's list of started sounds, which keeps sounds that have ended, and
 * whether a source's selected clip is still playing. They cover volume, restarting, play on awake,
 * deactivation, destruction, muting, the limit on copies and the move to another backend.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/audio/SoundFiles.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace {

namespace fs = std::filesystem;

// A headless engine with two clips: "pop" (0.25 s) and "tune" (1 s).
struct AudioSourceTest : ::testing::Test {
  // The process id keeps test processes running side by side out of each other's clips.
  fs::path dir = fs::temp_directory_path() / ("bs-sources-" + std::to_string(::getpid()));
  bs::Engine engine;
  // Declared after the engine, so it is destroyed before the engine and its scenes; the order of
  // these members matters.
  bs::AudioSystem audio{bs::AudioSystem::MakeBackend(true)};
  bs::Scene& scene = engine.scenes().active();
  bs::AudioClipPtr pop, tune;

  AudioSourceTest() {
    fs::create_directories(dir);
    // The files must exist and the search directory must be set before Load can find a clip by its
    // bare name.
    test::WriteWav(dir / "pop.wav", {0.25});
    test::WriteWav(dir / "tune.wav", {1.0});
    bs::AudioClip::SetSearchDirs({dir});
    pop = bs::AudioClip::Load("pop");
    tune = bs::AudioClip::Load("tune");
    engine.AddSystem(audio);
  }
  ~AudioSourceTest() override {
    bs::AudioClip::SetSearchDirs({});
    fs::remove_all(dir);
  }

  const std::vector<bs::PlayedSound>& played() { return audio.silent()->played(); }
  bs::AudioSource& Source(bs::AudioClipPtr clip = nullptr, bool playOnAwake = false) {
    auto& go = scene.CreateObject("speaker");
    go.SetActive(false);  // fields first, as a scene file sets them
    auto& s = go.AddComponent<bs::AudioSource>();
    s.clip = std::move(clip);
    s.playOnAwake = playOnAwake;
    // Activation comes last so that play on awake sees the clip and the flag set above.
    go.SetActive(true);
    return s;
  }
  void Run(double seconds) { engine.RunFor(seconds, 1 / 60.f); }
};

// The source's volume scales the one-shot's: 0.5 times 0.4 gives 0.2. Half a second at 60 steps a
// second puts the sound at frame 30.
TEST_F(AudioSourceTest, AOneShotIsRecordedWithItsClipAndVolume) {
  ASSERT_TRUE(audio.silent());
  auto& s = Source(tune);
  s.volume = 0.5f;
  Run(0.5);
  s.PlayOneShot(pop, 0.4f);
  ASSERT_EQ(played().size(), 1u);
  const bs::PlayedSound& p = played()[0];
  EXPECT_EQ(p.clip, "pop");
  EXPECT_TRUE(p.oneShot);
  EXPECT_FALSE(p.loop);
  EXPECT_FLOAT_EQ(p.volume, 0.2f);
  EXPECT_NEAR(p.gameTime, 0.5, 1e-3);
  EXPECT_EQ(p.frame, 30);
  EXPECT_FALSE(s.isPlaying()) << "a one-shot is not the selected clip";
}

// The second Play at 0.6 s moves the end of the one-second tune from 1.0 to 1.6 s. It is therefore
// still playing at 1.2 s and over at 1.7 s, and the restart counts as a second recorded sound.
TEST_F(AudioSourceTest, TheSelectedClipPlaysForItsLengthAndRestartsOnPlay) {
  auto& s = Source(tune);
  s.Play();
  EXPECT_TRUE(s.isPlaying());
  Run(0.6);
  s.Play();  // from the start again
  Run(0.6);
  EXPECT_TRUE(s.isPlaying());
  Run(0.5);
  EXPECT_FALSE(s.isPlaying());
  ASSERT_EQ(played().size(), 2u);
  EXPECT_FALSE(played()[1].oneShot);

  s.loop = true;
  s.Play();
  // Three times the tune's length, so only a looping clip can still be playing.
  Run(3);
  EXPECT_TRUE(s.isPlaying());
  s.Stop();
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeWaitsForAClipUnlessSwitchedOff) {
  auto& withClip = Source(tune, true);
  EXPECT_TRUE(withClip.isPlaying());
  auto& later = Source(nullptr, true);
  auto& off = Source(nullptr, true);
  Run(0.1);
  EXPECT_FALSE(later.isPlaying());
  later.clip = pop;  // selected during the frame: plays in its audio phase
  off.playOnAwake = false;
  off.clip = pop;
  Run(1 / 60.0);
  EXPECT_TRUE(later.isPlaying());
  EXPECT_FALSE(off.isPlaying());
  // One start from the source that had its clip at once and one from the source given it later.
  EXPECT_EQ(played().size(), 2u);
}

TEST_F(AudioSourceTest, DeactivatingTheObjectStopsItsSoundsAndKeepsItQuiet) {
  auto& s = Source(tune);
  s.loop = true;
  s.Play();
  s.PlayOneShot(tune);
  s.gameObject().SetActive(false);
  EXPECT_FALSE(s.isPlaying());
  {
    bs::LogCapture log;
    s.Play();
    s.PlayOneShot(pop);
    // One warning for each refused call; the two recorded sounds are those started before the
    // object was deactivated.
    EXPECT_EQ(log.Count(bs::LogLevel::Warning), 2);
    EXPECT_EQ(played().size(), 2u) << "an inactive player plays nothing";
  }
  s.gameObject().SetActive(true);
  EXPECT_FALSE(s.isPlaying()) << "no play on awake: it stays quiet";
}

TEST_F(AudioSourceTest, DestroyingAPlayingSourceStopsItsSoundAndTheSystemMayGoFirst) {
  auto& s = Source(tune);
  s.Play();
  ASSERT_TRUE(s.isPlaying());
  const bs::VoiceId first = 1;  // the silent backend numbers voices from 1
  ASSERT_TRUE(audio.silent()->IsPlaying(first));
  scene.Destroy(s.gameObject());
  // A tenth of a second is far short of the tune's length, so the voice can have stopped only
  // because its source was destroyed.
  Run(0.1);
  EXPECT_FALSE(audio.silent()->IsPlaying(first)) << "a one-second tune outlived its source";
  auto& last = Source(tune);
  last.Play();
  EXPECT_TRUE(last.isPlaying());
  // The fixture ends the audio system before the scene: this source, still
  // playing, must not reach back into it (the sanitizer build holds that).
}

TEST_F(AudioSourceTest, AOneShotWithoutAClipIsAWarning) {
  bs::LogCapture log;
  Source().PlayOneShot(nullptr);
  EXPECT_TRUE(log.Contains(bs::LogLevel::Warning, "without a clip"));
  EXPECT_TRUE(played().empty());
}

}  // namespace

namespace {

TEST_F(AudioSourceTest, SwitchedOffEffectsPlayNothingAndStopWhileMusicPlaysOn) {
  auto& effect = Source(tune);
  effect.loop = true;
  auto& music = Source(tune);
  music.music = true;
  music.loop = true;
  effect.Play();
  music.Play();
  Run(0.1);
  audio.SetEffectsMuted(true);
  EXPECT_FALSE(effect.isPlaying());
  EXPECT_TRUE(music.isPlaying());
  // Clearing the record leaves the count below to the calls made while effects are muted: of those
  // three, just the music source's one-shot is recorded.
  audio.silent()->ClearPlayed();
  effect.Play();
  effect.PlayOneShot(pop);
  music.PlayOneShot(pop);
  ASSERT_EQ(played().size(), 1u);
  EXPECT_FALSE(effect.isPlaying());

  audio.SetEffectsMuted(false);
  effect.Play();
  EXPECT_TRUE(effect.isPlaying());
}

// Six speakers laughing at once sound as three; another clip still plays,
// and once a copy has ended the next one starts.
TEST_F(AudioSourceTest, AtMostThreeCopiesOfOneClipSoundAtOnce) {
  // Each call makes a new speaker, so the limit holds across sources and not per source.
  for (int i = 0; i < 6; ++i) Source().PlayOneShot(pop);
  Source().PlayOneShot(tune);
  auto count = [&](const std::string& clip) {
    return std::count_if(played().begin(), played().end(), [&](const bs::PlayedSound& p) { return p.clip == clip; });
  };
  EXPECT_EQ(count("pop"), bs::kCopiesOfAClip);
  EXPECT_EQ(count("tune"), 1);
  Run(0.3);  // past the pops' end
  Source().PlayOneShot(pop);
  // Three at first and one now make four: the three refused earlier were dropped, not kept waiting
  // for a free place.
  EXPECT_EQ(count("pop"), bs::kCopiesOfAClip + 1);
}

}  // namespace

namespace {

// The window's sound device opens after the first frame: the music started
// in that frame goes on there, at its volume; a one-shot ends.
TEST_F(AudioSourceTest, WhatPlaysBeforeTheDeviceOpensMovesOverToIt) {
  // The raw pointer lets the test look into the backend after the audio system owns it. The
  // factory wraps this same pointer on each call, so it must run no more than once.
  auto* device = new bs::SilentAudioBackend();
  audio.OpenAfterFirstFrame([device] { return std::unique_ptr<bs::AudioBackend>(device); });
  auto& music = Source(tune, true);
  music.loop = true;
  music.volume = 0.6f;
  // The source already started on activation, before loop and volume were set; this Play starts it
  // again with both in place.
  music.Play();
  Source(pop).PlayOneShot(pop);
  engine.RunFrames(1);
  ASSERT_EQ(&audio.backend(), device);
  ASSERT_EQ(device->played().size(), 1u);
  EXPECT_EQ(device->played()[0].clip, "tune");
  EXPECT_TRUE(device->played()[0].loop);
  EXPECT_FLOAT_EQ(device->played()[0].volume, 0.6f);
  EXPECT_TRUE(music.isPlaying());
  Run(2);
  EXPECT_TRUE(music.isPlaying());
  // Two seconds is twice the tune's length, yet there is still one record: the loop goes on as the
  // same sound and is not started anew.
  EXPECT_EQ(device->played().size(), 1u);
}

}  // namespace
