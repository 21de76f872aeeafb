/*
 * Writes small sound files into a scratch folder and loads them through bs::AudioClip, checking
 * the reported format, the search order and the error line for each bad file. The search folders
 * are static state: the fixture sets them before each test and clears them afterwards. Clips are
 * asked for without an extension, so the same call finds a .wav or an .ogg.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundFiles.h"
#include "platform/core/Log.h"

namespace {

namespace fs = std::filesystem;

struct AudioClipTest : ::testing::Test {
  // The process id keeps test processes running at the same time out of each other's folder.
  fs::path dir = fs::temp_directory_path() / ("bs-clips-" + std::to_string(::getpid()));
  AudioClipTest() {
    fs::create_directories(dir / "sfx");
    bs::AudioClip::SetSearchDirs({dir});
  }
  ~AudioClipTest() override {
    bs::AudioClip::SetSearchDirs({});
    fs::remove_all(dir);
  }
};

TEST_F(AudioClipTest, LengthComesFromTheFileHeaders) {
  struct Case {
    const char* name;
    test::WavShape shape;
  } cases[] = {
      {"mono16", {0.5, 22050, 1, 16}},
      {"stereo16", {1.25, 44100, 2, 16}},
      {"mono8", {0.2, 8000, 1, 8}},
      {"withListChunk", {0.3, 22050, 1, 16, true}},
      {"openSize", {0.4, 22050, 2, 16, false, true}},
  };
  for (const Case& c : cases) {
    test::WriteWav(dir / "sfx" / (std::string(c.name) + ".wav"), c.shape);
    bs::AudioClipPtr clip = bs::AudioClip::Load(std::string("sfx/") + c.name);
    ASSERT_TRUE(clip) << c.name;
    EXPECT_NEAR(clip->length(), c.shape.seconds, 1e-4) << c.name;
    EXPECT_EQ(clip->frequency(), c.shape.rate) << c.name;
    EXPECT_EQ(clip->channels(), c.shape.channels) << c.name;
    EXPECT_EQ(clip->name(), std::string("sfx/") + c.name);
  }

  // 44100 * 3 + 22050 is 154350 samples per channel, which at 44100 a second lasts 3.5 s.
  test::WriteOggVorbisShape(dir / "music.ogg", 44100, 2, 44100 * 3 + 22050);
  bs::AudioClipPtr music = bs::AudioClip::Load("music");
  ASSERT_TRUE(music);
  EXPECT_NEAR(music->length(), 3.5, 1e-6);
  EXPECT_EQ(music->channels(), 2);
}

TEST_F(AudioClipTest, AClipIsLoadedOnceAndFoundInTheFirstFolderThatHasIt) {
  fs::path later = dir / "later";
  fs::create_directories(later);
  test::WriteWav(later / "hit.wav", {0.1});
  test::WriteWav(later / "miss.wav", {0.1});
  test::WriteWav(dir / "hit.wav", {0.7});
  // Both folders hold hit.wav, 0.7 s long in the first and 0.1 s in the second, so the length
  // tells which one was taken. Only the second has miss.wav, so the search must go on past the
  // first.
  bs::AudioClip::SetSearchDirs({dir, later});
  bs::AudioClipPtr hit = bs::AudioClip::Load("hit");
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->length(), 0.7, 1e-4);
  // Compares pointers, not contents: the second load must hand back the same clip.
  EXPECT_EQ(bs::AudioClip::Load("hit"), hit);
  EXPECT_TRUE(bs::AudioClip::Load("miss"));
}

TEST_F(AudioClipTest, BadClipsAreErrorLinesNotCrashes) {
  std::ofstream(dir / "text.wav") << "this is not a sound";
  // The fmt chunk announces 16 bytes, but the file ends right there, before any data chunk.
  test::Bytes truncated;
  truncated.Tag("RIFF");
  truncated.U32(100);
  truncated.Tag("WAVE");
  truncated.Tag("fmt ");
  truncated.U32(16);
  truncated.Save(dir / "cut.wav");
  test::Bytes oddOgg;
  oddOgg.Tag("OggS");
  oddOgg.Save(dir / "stub.ogg");

  struct Case {
    const char* name;
    const char* says;
  } cases[] = {
      {"text", "neither a WAV nor an Ogg"}, {"cut", "no sound data"}, {"stub", "cut-off Ogg"}, {"absent", "not found"},
      {"../escape", "not a name inside"},
  };
  for (const Case& c : cases) {
    // A new capture for each case, so an earlier case's error line cannot satisfy this one.
    bs::LogCapture log;
    EXPECT_FALSE(bs::AudioClip::Load(c.name)) << c.name;
    EXPECT_TRUE(log.Contains(bs::LogLevel::Error, c.says)) << c.name;
  }
}

}  // namespace
