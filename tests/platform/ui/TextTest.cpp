#include <gtest/gtest.h>

#include "UIFixture.h"
#include "platform/ui/GlyphAtlas.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

namespace {

using bs::Color;
using bs::TextRun;

constexpr Color kInk{0, 0, 0, 1};
constexpr Color kRed{1, 0, 0, 1};

struct MarkupCase {
  const char* markup;
  std::vector<TextRun> runs;
};

class Markup : public ::testing::TestWithParam<MarkupCase> {};

TEST_P(Markup, SplitsIntoStyledRuns) {
  std::vector<TextRun> runs;
  // kInk is the colour of the text outside a color tag.
  bs::ParseRichText(GetParam().markup, kInk, false, false, runs);
  EXPECT_EQ(runs, GetParam().runs);
}

// In the last case </b> comes while <i> is the innermost open tag, so it is shown as text, and
// </i> then closes the italic. The alpha of 80 in #ff000080 is hexadecimal, 128 of 255.
INSTANTIATE_TEST_SUITE_P(
    Cases, Markup,
    ::testing::Values(
        MarkupCase{"plain", {{"plain", false, false, kInk}}},
        MarkupCase{"a <b>bold</b> move",
                   {{"a ", false, false, kInk}, {"bold", true, false, kInk}, {" move", false, false, kInk}}},
        MarkupCase{"<color=#ff0000>X <i>2</i></color>", {{"X ", false, false, kRed}, {"2", false, true, kRed}}},
        MarkupCase{"<b><i>both</i></b>", {{"both", true, true, kInk}}},
        MarkupCase{"<color=#ff000080>half</color>", {{"half", false, false, {1, 0, 0, 128.0f / 255}}}},
        // Not markup: shown as written.
        MarkupCase{"1 < 2 > 0", {{"1 < 2 > 0", false, false, kInk}}},
        MarkupCase{"<color=red>x</color>", {{"<color=red>x</color>", false, false, kInk}}},
        MarkupCase{"</b>open <u>", {{"</b>open <u>", false, false, kInk}}},
        MarkupCase{"<b>unclosed", {{"unclosed", true, false, kInk}}},
        MarkupCase{"<b>mis<i>matched</b></i>", {{"mis", true, false, kInk}, {"matched</b>", true, true, kInk}}}));

class TextTest : public test::UIFixture {
 protected:
  // A label 1000 x 300 units in size, which is 500 x 150 pixels at half scale. The text is not
  // drawn until the caller draws a frame.
  bs::Text& Label(const char* s, int size, bs::Vec2 at = {0, 0}) {
    auto& o = Element("label", at, {1000, 300});
    auto& t = o.AddComponent<bs::Text>();
    t.text = s;
    t.fontSize = size;
    t.color = {1, 1, 1, 1};
    return t;
  }
};

TEST_F(TextTest, RendersOnlyWhenWhatShowsChanges) {
  auto& t = Label("Level 3", 60);
  for (int i = 0; i < 5; ++i) render->DrawFrame();
  EXPECT_EQ(t.renderCount(), 1);
  t.text = "Level 4";
  render->DrawFrame();
  render->DrawFrame();
  EXPECT_EQ(t.renderCount(), 2);
  t.text = "Level 4";  // the same text again
  render->DrawFrame();
  EXPECT_EQ(t.renderCount(), 2);
  t.fontSize = 80;
  render->DrawFrame();
  t.color = {1, 1, 0, 1};
  render->DrawFrame();
  t.color = {1, 1, 0, 0.5f};  // alpha is applied when drawing
  render->DrawFrame();
  // The first draw, the new text, the new size and the new colour make four; the repeated text and
  // the changed alpha add none.
  EXPECT_EQ(t.renderCount(), 4);
}

// A label that shows what another showed (the next scene's title, a counter
// back at an earlier value) takes the texture made then.
TEST_F(TextTest, LabelsThatShowTheSameShareOneTexture) {
  // The count runs on across tests, so the checks use differences. The strings here must not be
  // shown by other tests, or their textures might exist already.
  const int before = bs::Text::texturesMade();
  auto& first = Label("Shared 1", 60, {0, 300});
  render->DrawFrame();
  EXPECT_EQ(bs::Text::texturesMade(), before + 1);
  {
    auto& second = Label("Shared 1", 60, {0, -300});
    render->DrawFrame();
    // Counts this label's own refresh, even though it took a texture that was already there.
    EXPECT_EQ(second.renderCount(), 1);
    EXPECT_EQ(bs::Text::texturesMade(), before + 1);
    EXPECT_EQ(second.renderedSize(), first.renderedSize());
    second.text = "Shared 2";
    render->DrawFrame();
    second.text = "Shared 1";
    render->DrawFrame();
    EXPECT_EQ(bs::Text::texturesMade(), before + 2);  // "Shared 2" only
    scene().Destroy(second.gameObject());
  }
  scene().Destroy(first.gameObject());
  // Destroyed objects go at the end of a frame, so one has to run before both labels are really
  // gone.
  engine.RunFrames(1);
  // With both gone, the texture is still there for the next label.
  auto& later = Label("Shared 1", 60);
  render->DrawFrame();
  EXPECT_EQ(bs::Text::texturesMade(), before + 2);
  EXPECT_GT(later.renderedSize().x, 0);
  // Another size is another texture.
  later.fontSize = 61;
  render->DrawFrame();
  EXPECT_EQ(bs::Text::texturesMade(), before + 3);
}

TEST_F(TextTest, SizeWrappingAndPlacement) {
  auto& small = Label("X 10", 40, {0, 400});
  auto& big = Label("X 10", 80, {0, -400});
  render->DrawFrame();
  // Layout units: twice the font size, about twice the text.
  EXPECT_NEAR(big.renderedSize().y / small.renderedSize().y, 2.0f, 0.1f);
  EXPECT_NEAR(big.renderedSize().x / small.renderedSize().x, 2.0f, 0.15f);

  auto& wrapped = Label("Congrats! You've completed all levels. New levels coming soon.", 60);
  render->DrawFrame();
  // The label is 1000 units wide; the half unit is slack for rounding.
  EXPECT_LE(wrapped.renderedSize().x, 1000.5f);
  EXPECT_GT(wrapped.renderedSize().y, 2.5f * small.renderedSize().y);  // three lines or more
  wrapped.wrap = false;
  render->DrawFrame();
  EXPECT_GT(wrapped.renderedSize().x, 1000);
}

// A counter is drawn glyph by glyph from an atlas: counting renders no new
// texture, and it looks exactly as its own rendered texture would (a label
// too narrow for the atlas's one line takes that path).
TEST_F(TextTest, ACounterIsDrawnFromGlyphsAsItsRenderedTextureWouldBe) {
  auto& counter = Label("0:42", 60, {0, 300});
  auto& rendered = Label("0:42", 60, {0, -300});
  rendered.gameObject().GetComponent<bs::UIRect>()->sizeDelta = {20, 300};
  for (bs::Text* t : {&counter, &rendered}) t->alignment = bs::TextAnchor::MiddleCenter;
  render->DrawFrame();
  EXPECT_EQ(counter.renderCount(), 0);
  EXPECT_EQ(rendered.renderCount(), 1);
  EXPECT_EQ(counter.renderedSize(), rendered.renderedSize());
  int lit = 0;
  for (float y = -25; y <= 25; y += 1)
    for (float x = 200; x <= 340; x += 1) {
      const unsigned drawn = Pixel({x, 630 + y});
      ASSERT_EQ(drawn, Pixel({x, 330 + y})) << x << ", " << y;
      lit += drawn != 0;
    }
  EXPECT_GT(lit, 100);

  const int made = bs::Text::texturesMade();
  for (int n = 0; n < 120; n += 7) {
    counter.text = "X " + std::to_string(n);
    render->DrawFrame();
  }
  EXPECT_EQ(bs::Text::texturesMade(), made);
  EXPECT_EQ(counter.renderCount(), 0);
}

// A counter on a panel that opens later (the win's coins) has its glyphs
// made with the scene, not in the frame the panel opens.
TEST_F(TextTest, ACounterOnAHiddenPanelHasItsGlyphsBeforeItShows) {
  auto& panel = Element("panel", {0, 0}, {600, 600});
  auto& coins = Element("coins", {0, 0}, {300, 100}, &panel);
  auto& label = coins.AddComponent<bs::Text>();
  label.text = "0";
  label.fontSize = 77;
  panel.SetActive(false);
  render->DrawFrame();
  const int made = bs::GlyphAtlas::made();
  panel.SetActive(true);
  label.text = "12";
  render->DrawFrame();
  EXPECT_EQ(bs::GlyphAtlas::made(), made);
  EXPECT_GT(label.renderedSize().x, 0);
}

TEST_F(TextTest, GlyphsAreDrawnInsideTheAlignedRectangle) {
  auto& t = Label("WWWW", 100);
  t.alignment = bs::TextAnchor::MiddleRight;
  render->DrawFrame();
  // The rectangle is 500 x 150 screen pixels at the centre: x 20..520.
  auto lit = [&](float x0, float x1) {
    // Samples the middle row of the screen at every second pixel; anything other than 0 counts as
    // drawn.
    for (float x = x0; x < x1; x += 2)
      if (Pixel({x, 480}) != 0) return true;
    return false;
  };
  EXPECT_TRUE(lit(400, 520));
  // Four letters do not fill the rectangle, so the far side stays dark and shows which way the
  // text was aligned.
  EXPECT_FALSE(lit(20, 200));
  t.alignment = bs::TextAnchor::MiddleLeft;
  render->DrawFrame();
  EXPECT_TRUE(lit(20, 140));
  // The text must also be gone from where the earlier frame had it.
  EXPECT_FALSE(lit(340, 520));
}

}  // namespace
