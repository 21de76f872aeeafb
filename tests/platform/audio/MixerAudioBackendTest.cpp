#include <gtest/gtest.h>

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

}  // namespace
