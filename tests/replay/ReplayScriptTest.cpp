/*
 * Parses scripts directly, without an engine or the program, and checks the list of actions that
 * comes out: kinds, default values and order. Each test asserts that parsing succeeded before it
 * reads the actions, since there is no script to read after a failure.
 */
#include <gtest/gtest.h>

#include "platform/app/ReplayScript.h"

namespace {

using Kind = bs::ReplayAction::Kind;

std::optional<bs::ReplayScript> Parse(const std::string& text, std::string& error) {
  return bs::ReplayScript::Parse(text, "in.json", error);
}

TEST(ReplayScriptTest, ReadsEveryKindOfActionWithItsDefaults) {
  std::string error;
  auto script = Parse(R"({"actions": [
      {"at": 0.2, "tap": "Start Button"},
      {"at": 1, "shoot": {"x": 2.5, "y": -1}},
      {"at": 2, "shoot": {"x": 0, "y": 0}, "hold": 0.5},
      {"at": 3, "touch": "cancelled", "screen": {"x": 270, "y": 480}},
      {"at": 3, "touch": "canceled", "screen": {"x": 0, "y": 0}}
    ]})",
                      error);
  ASSERT_TRUE(script) << error;
  const auto& a = script->actions();
  ASSERT_EQ(a.size(), 5u);
  EXPECT_EQ(a[0].kind, Kind::Tap);
  EXPECT_EQ(a[0].button, "Start Button");
  EXPECT_DOUBLE_EQ(a[0].at, 0.2);
  EXPECT_EQ(a[1].kind, Kind::Shoot);
  EXPECT_EQ(a[1].world, (bs::Vec2{2.5f, -1}));
  // The file gave no hold for this shot, so 0.2 s is the default; the next one gives its own.
  EXPECT_DOUBLE_EQ(a[1].hold, 0.2);
  EXPECT_DOUBLE_EQ(a[2].hold, 0.5);
  EXPECT_EQ(a[3].kind, Kind::Touch);
  EXPECT_EQ(a[3].phase, bs::TouchPhase::Canceled);
  EXPECT_EQ(a[3].screen, (bs::Vec2{270, 480}));
  // Both spellings of the word are accepted and lead to the same phase.
  EXPECT_EQ(a[4].phase, bs::TouchPhase::Canceled);
}

TEST(ReplayScriptTest, ActionsAreSortedByTimeKeepingFileOrderForTies) {
  std::string error;
  auto script = Parse(R"({"actions": [
      {"at": 2, "tap": "c"}, {"at": 1, "tap": "a"}, {"at": 2, "tap": "d"}, {"at": 1, "tap": "b"}, {"at": 0, "tap": "first"}
    ]})",
                      error);
  ASSERT_TRUE(script) << error;
  std::string order;
  for (const auto& a : script->actions()) order += a.button + " ";
  // The two actions at 1 s stay in the order a, b and the two at 2 s in the order c, d, so the
  // sort has to be stable.
  EXPECT_EQ(order, "first a b c d ");
}

TEST(ReplayScriptTest, AnEmptyListIsAScriptThatDoesNothing) {
  std::string error;
  auto script = Parse(R"({"actions": []})", error);
  ASSERT_TRUE(script) << error;
  EXPECT_TRUE(script->actions().empty());
}

}  // namespace
