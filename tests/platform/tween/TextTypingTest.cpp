#include <gtest/gtest.h>

#include "platform/tween/TextTyping.h"

namespace {

TEST(TextTypingTest, NewCharactersReplaceOldOnesFromTheLeft) {
  struct Case {
    const char* from;
    const char* to;
    int shown;
    bool rich;
    const char* expected;
  } cases[] = {
      {"120", "95", 0, true, "120"},
      {"120", "95", 1, true, "920"},
      {"120", "95", 2, true, "95"},  // the new text is shorter: the old tail is gone
      {"7", "1000", 2, true, "10"},
      {"", "abc", 3, true, "abc"},
      // Tags take no step and are all kept, so markup stays balanced.
      {"99", "<b>12</b>", 1, true, "<b>1</b>9"},
      {"<i>old</i>", "new", 1, false, "ni>old</i>"},  // without rich text a tag is text
      {"<i>ab</i>", "xy", 1, true, "xb"},
      // Code points, not bytes.
      {"aaa", "\xC3\xA9\xC3\xA9", 1, true,
       "\xC3\xA9"
       "aa"},
      // A '<' without '>' is text.
      {"zz", "<3", 1, true, "<z"},
  };
  std::string out;
  for (const Case& c : cases) {
    bs::TypeText(c.from, c.to, c.shown, c.rich, out);
    EXPECT_EQ(out, c.expected) << c.from << " -> " << c.to << " at " << c.shown;
  }
}

TEST(TextTypingTest, LengthCountsTypedCharacters) {
  EXPECT_EQ(bs::TypedLength("<color=red>1\xC3\xA9</color>", true), 2);
  EXPECT_EQ(bs::TypedLength("<b>", false), 3);
}

}  // namespace
