#include <gmock/gmock.h>

#include "EnemyFixture.h"
#include "enemies/Barmaid.h"
#include "platform/core/Log.h"

namespace enemies_test {
namespace {

// A character with a hidden bubble, run in frames of 5 ms so that the 20 ms
// typing steps are seen one by one.
struct DialogueScene : EnemyScene {
  bs::GameObject* character = nullptr;
  bs::GameObject* bubble = nullptr;
  bs::Text* label = nullptr;
  KX::CharacterDialogue* dialogue = nullptr;

  KX::CharacterDialogue& Make(std::vector<std::string> sentences, bool barmaid = false) {
    bs::Scene::ConstructionScope scope(scene);
    character = &scene.CreateObject("Character");
    bubble = &scene.CreateObject("Bubble", &character->transform());
    bubble->SetActive(false);
    label = &scene.CreateObject("Label", &bubble->transform()).AddComponent<bs::Text>();
    dialogue = &character->AddComponent<KX::CharacterDialogue>();
    dialogue->_dialoguePanel = bubble;
    dialogue->_dialogueText = label;
    dialogue->_dialogues = std::move(sentences);
    if (barmaid) character->AddComponent<KX::Barmaid>();
    return *dialogue;
  }
  // Runs to `seconds` after the start of the test's clock.
  void RunTo(double seconds) {
    while (bs::Time::GameTime() < start + seconds - 1e-6) engine.RunFrame(0.005f);
  }
  double start = 0;
  void StartClock() { start = bs::Time::GameTime(); }
};

TEST_F(DialogueScene, TypesOneCharacterEveryTwentyMilliseconds) {
  struct Row {
    std::string sentence;
    std::vector<std::pair<double, std::string>> seen;  // label at a time after the start
  };
  const std::string smile = "\xF0\x9F\x98\x80", e = "\xC3\xA9";  // four and two bytes of UTF-8
  const Row rows[] = {
      {"abcd", {{0, "a"}, {0.015, "a"}, {0.025, "ab"}, {0.05, "abc"}, {0.07, "abcd"}, {0.5, "abcd"}}},
      // A character beyond the basic plane shows whole and takes two steps.
      {"a" + smile + "b", {{0, "a"}, {0.025, "a" + smile}, {0.05, "a" + smile}, {0.065, "a" + smile + "b"}}},
      {e + "t" + e, {{0, e}, {0.025, e + "t"}, {0.045, e + "t" + e}}},
      {"", {{0, ""}, {0.1, ""}}},  // an empty sentence: an empty bubble
  };
  Make({});
  for (const Row& row : rows) {
    SCOPED_TRACE(row.sentence);
    label->text = "left over";
    dialogue->_dialogues = {row.sentence};
    StartClock();
    dialogue->DisplayDialogue();
    EXPECT_TRUE(bubble->activeSelf());
    for (auto& [at, text] : row.seen) {
      RunTo(at);
      EXPECT_EQ(label->text, text) << "at " << at << " s";
    }
    dialogue->DeactivateDialogue();
  }
}

TEST_F(DialogueScene, ASecondShowWhileTypingInterleavesBothTypings) {
  Make({"abc"});
  StartClock();
  dialogue->DisplayDialogue();  // types at 0, 20 and 40 ms
  RunTo(0.01);
  dialogue->DisplayDialogue();  // clears the label; types at 10, 30 and 50 ms
  EXPECT_EQ(label->text, "a");
  RunTo(0.025);
  EXPECT_EQ(label->text, "ab");
  RunTo(0.035);
  EXPECT_EQ(label->text, "abb");
  RunTo(0.1);
  EXPECT_EQ(label->text, "abbcc");
}

TEST_F(DialogueScene, OneHideEndsEveryTyping) {
  Make({"a long sentence"});
  dialogue->DisplayDialogue();
  RunTo(0.05);
  dialogue->DisplayDialogue();
  RunTo(0.07);
  dialogue->DeactivateDialogue();
  EXPECT_FALSE(bubble->activeSelf());
  const std::string frozen = label->text;
  RunTo(1);
  EXPECT_EQ(label->text, frozen);

  dialogue->DisplayDialogue();  // and it can be shown again
  EXPECT_TRUE(bubble->activeSelf());
  EXPECT_EQ(label->text, "a");
}

TEST_F(DialogueScene, TheBubbleFacesTheWayItsCharacterDoes) {
  struct Row {
    float characterScaleX;
    bs::Vec3 bubbleScale;
  };
  const Row rows[] = {{1, {0.4f, 0.4f, 0}}, {-1, {-0.4f, 0.4f, 0}}, {-2.5f, {-0.4f, 0.4f, 0}}, {3, {0.4f, 0.4f, 0}}};
  Make({"hi"});
  Begin();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.characterScaleX);
    character->transform().SetLocalScale({row.characterScaleX, 1, 1});
    engine.RunFrame(0.005f);  // hidden or shown, it follows every frame
    EXPECT_EQ(bubble->transform().localScale(), row.bubbleScale);
  }
}

TEST_F(DialogueScene, WithNoSentencesNothingShowsAndOneWarningSaysWhy) {
  Make({});
  label->text = "untouched";
  bs::LogCapture log;
  dialogue->DisplayDialogue();
  dialogue->DisplayDialogue();
  RunTo(0.1);
  EXPECT_FALSE(bubble->activeSelf());
  EXPECT_EQ(label->text, "untouched");
  EXPECT_EQ(log.Count(bs::LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains(bs::LogLevel::Warning, "'Character' has no sentences for its speech bubble"));
}

TEST_F(DialogueScene, TheBarmaidSpeaksWheneverSheIsEnabledAndNeverStops) {
  Make({"Welcome"}, true);  // enabled as the construction scope closes
  EXPECT_TRUE(bubble->activeSelf());
  StartClock();
  RunTo(10);
  EXPECT_TRUE(bubble->activeSelf());
  EXPECT_EQ(label->text, "Welcome");

  character->SetActive(false);
  character->SetActive(true);
  EXPECT_EQ(label->text, "W");  // started over
}

}  // namespace
}  // namespace enemies_test
