// Named sound clips: played by exact name, and nothing while effects are muted.
#include <gmock/gmock.h>

#include "frontend/SoundFixture.h"
#include "platform/core/Log.h"
#include "platform/prefs/PlainPrefs.h"

namespace {

using test::SoundFixture;
using ::testing::ElementsAre;

struct AudioEventTest : SoundFixture {
  AudioEvent& Effects() { return Find<AudioEvent>(); }
};

TEST_F(AudioEventTest, PlaysTheFirstClipOfExactlyThatName) {
  Open("Level 1");
  audio.silent()->ClearPlayed();  // the music
  bs::LogCapture log;
  Effects().PlayClip();
  Effects().PlayClip("win");  // two entries: the first one counts
  Effects().PlayClip("Win");  // no entry: the last selection plays again
  Effects().PlayClip("empty");
  EXPECT_THAT(Played(), ElementsAre("pop", "ding", "ding", "ding"));
  EXPECT_TRUE(log.Contains("Invalid clip: Win"));
  EXPECT_TRUE(log.Contains("Invalid clip: empty"));
}

TEST_F(AudioEventTest, MutedEffectsPlayNothingAndKeepTheSelection) {
  Open("Level 1");
  audio.silent()->ClearPlayed();
  Effects().PlayClip("win");
  bs::PlainPrefs::SetInt("MuteSFX", 1);
  Effects().PlayClip();
  Effects().PlayClip("default");
  EXPECT_THAT(Played(), ElementsAre("ding"));
  bs::PlainPrefs::SetInt("MuteSFX", 0);
  Effects().PlayClip("Win");  // the selection from before the mute
  EXPECT_THAT(Played(), ElementsAre("ding", "ding"));
}

}  // namespace
