#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/MixerAudioBackend.h"
#include "platform/audio/SoundFiles.h"

namespace {

namespace fs = std::filesystem;

// SDL's dummy driver plays into nothing, in real time, on any machine.
TEST(MixerAudioBackendTest, PlaysStopsAndForgetsStaleVoicesOnTheDummyDevice) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto backend = bs::MixerAudioBackend::Open();
  if (!backend) GTEST_SKIP() << "SDL's dummy sound driver does not open here";

  fs::path file = fs::temp_directory_path() / ("bs-mixer-" + std::to_string(::getpid()) + ".wav");
  test::WriteWav(file, {2.0, 44100, 2, 16});
  bs::AudioClipPtr clip = bs::AudioClip::LoadFile(file);
  ASSERT_TRUE(clip);

  bs::VoiceId first = backend->Play(*clip, 0.5f, false, false);
  ASSERT_NE(first, 0u);
  EXPECT_TRUE(backend->IsPlaying(first));
  backend->Stop(first);
  EXPECT_FALSE(backend->IsPlaying(first));

  // The next sound may take the same channel; the old id must not reach it.
  bs::VoiceId second = backend->Play(*clip, 1, true, false);
  ASSERT_NE(second, 0u);
  EXPECT_NE(second, first);
  backend->Stop(first);
  EXPECT_TRUE(backend->IsPlaying(second));
  backend.reset();
  fs::remove(file);
}

std::atomic<int> clippedSamples{0};
std::atomic<int> mixedBuffers{0};

// Six copies of a loud clip started together (a crowd laughing) stay below
// full scale in the mix the device gets.
TEST(MixerAudioBackendTest, SixCopiesOfALoudClipAtOnceNeverReachFullScale) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto backend = bs::MixerAudioBackend::Open();
  if (!backend) GTEST_SKIP() << "SDL's dummy sound driver does not open here";
  fs::path file = fs::temp_directory_path() / ("bs-mixer-loud-" + std::to_string(::getpid()) + ".wav");
  test::WriteWav(file, {1.0, 44100, 2, 16});  // peaks at half of full scale
  bs::AudioClipPtr clip = bs::AudioClip::LoadFile(file);
  ASSERT_TRUE(clip);
  Mix_SetPostMix(
      [](void*, Uint8* stream, int length) {
        const auto* samples = reinterpret_cast<const Sint16*>(stream);
        int clipped = 0;
        for (int i = 0; i < length / 2; ++i) clipped += samples[i] >= 32767 || samples[i] <= -32768;
        clippedSamples += clipped;
        ++mixedBuffers;
      },
      nullptr);
  int started = 0;
  for (int i = 0; i < 6; ++i) started += backend->Play(*clip, 1, false, false) != 0;
  EXPECT_EQ(started, bs::kCopiesOfAClip);
  const int before = mixedBuffers;
  while (mixedBuffers < before + 10) SDL_Delay(5);  // about a quarter of a second of sound
  Mix_SetPostMix(nullptr, nullptr);
  EXPECT_EQ(clippedSamples, 0);
  backend.reset();
  fs::remove(file);
}

// A machine without a sound device is told so in one line: what the sound
// libraries say on the way (ALSA's own complaints) stays off the console.
TEST(MixerAudioBackendTest, NoSoundDeviceIsOneLine) {
  ::setenv("SDL_AUDIODRIVER", "alsa", 1);
  ::setenv("AUDIODEV", "hw:97,0", 1);  // a card no machine has
  ::testing::internal::CaptureStderr();
  auto backend = bs::MixerAudioBackend::Open();
  const std::string said = ::testing::internal::GetCapturedStderr();
  ::unsetenv("AUDIODEV");
  if (backend) GTEST_SKIP() << "a sound device opened here after all";
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_EQ(said.rfind("[error] no sound: ", 0), 0u) << said;
}

}  // namespace
