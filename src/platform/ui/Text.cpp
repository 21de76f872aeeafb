/*
 * Draws a label in one of two ways. DrawUI builds text made only of counter characters from the
 * glyph atlas when it is upright and fits its width. For other text, Shows compares the label with
 * its last rendering, and on a difference Render takes an equal label's texture from the shared
 * cache or has RenderTexture wrap and draw a new one. Textures hold the label's own colour, while
 * tint and alpha go on the quad, so a fade or a button press needs no new rendering.
 */
#include "platform/ui/Text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/render/Painter.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/GlyphAtlas.h"
#include "platform/ui/UIRect.h"

namespace bs {
namespace {
SDL_Color ToSdl(Color c) {
  auto ch = [](float v) { return static_cast<Uint8>(Clamp01(v) * 255.0f + 0.5f); };
  return {ch(c.r), ch(c.g), ch(c.b), 255};
}

// One piece of a line: part of a run, at an x offset in pixels.
struct Piece {
  // Points into the label's runs_, which must not change until the pieces are drawn.
  const TextRun* run;
  std::size_t begin, length;
  // Pixels from the start of the line, before the alignment shift.
  int x, width;
};

int Measure(TTF_Font* font, const std::string& s) {
  int w = 0, h = 0;
  if (font && !s.empty()) TTF_SizeUTF8(font, s.c_str(), &w, &h);
  return w;
}

// Column and Row rely on the declaration order of TextAnchor: MiddleRight is 5, so its column is 5
// % 3 = 2 and its row 5 / 3 = 1.
int Column(TextAnchor a) { return static_cast<int>(a) % 3; }  // 0 left, 1 centre, 2 right

// Labels rendered lately, kept for the labels that show the same later (the
// next scene's "Level 5", the counter going back to "X 3"): rendering one
// again costs a dozen allocations and far more time.
constexpr std::uint64_t kKeepFrames = 3600;
int Row(TextAnchor a) { return static_cast<int>(a) / 3; }  // 0 upper, 1 middle, 2 lower
}  // namespace

Text::Text() { color = {0.196f, 0.196f, 0.196f, 1}; }

bool Text::Shows(int pixelSize, Color rgb, int wrapWidth, std::uint64_t painter) const {
  // Only the alignment's column counts, since it shifts lines inside the texture; the row just
  // moves the finished texture.
  const Key& k = rendered_;
  return k.painter == painter && k.pixelSize == pixelSize && k.text == text && k.bold == bold && k.italic == italic &&
         k.richText == richText && k.color == rgb && k.wrapWidth == wrapWidth && k.align == Column(alignment);
}

namespace {
int texturesMadeSoFar = 0;
}  // namespace

int Text::texturesMade() { return texturesMadeSoFar; }

std::vector<Text::Cached>& Text::Cache() {
  static std::vector<Cached> cache;
  return cache;
}

// Needs a current painter, whose id goes into the key. The key is filled first because the cache
// search compares against it and RenderTexture reads its colour from it.
void Text::Render(int pixelSize, Color rgb, int wrapWidth) {
  ++renderCount_;
  rendered_.text = text;  // keeps its room: an unchanged length allocates nothing
  rendered_.pixelSize = pixelSize;
  rendered_.bold = bold;
  rendered_.italic = italic;
  rendered_.richText = richText;
  rendered_.color = rgb;
  rendered_.wrapWidth = wrapWidth;
  rendered_.align = Column(alignment);
  rendered_.painter = Painter::current()->id();
  const std::uint64_t now = static_cast<std::uint64_t>(Time::FrameCount());
  auto& cache = Cache();
  for (Cached& c : cache)
    if (c.key == rendered_) {
      c.used = now;
      texture_ = c.texture;
      return;
    }
  // An empty result is kept as well, so a label that could not be rendered is not tried again
  // until something in its key changes.
  texture_ = std::make_shared<const OwnedTexture>(RenderTexture(pixelSize, wrapWidth));
  ++texturesMadeSoFar;
  // Unused for long, or made for a painter that is gone.
  std::erase_if(cache, [&](const Cached& c) {
    // A count of 1 means that no label holds the texture, only the cache. One last taken at frame
    // 100 can go from frame 3701 on, when some label next makes a new texture; cache hits return
    // before this sweep.
    return c.texture.use_count() == 1 && (c.used + kKeepFrames < now || c.key.painter != rendered_.painter);
  });
  cache.push_back({rendered_, texture_, now});
}

OwnedTexture Text::RenderTexture(int pixelSize, int wrapWidth) {
  const Color rgb = rendered_.color;
  if (richText)
    ParseRichText(text, rgb, bold, italic, runs_);
  else
    runs_.assign(1, TextRun{text, bold, italic, rgb});

  TTF_Font* base = Fonts::Get(bold, italic, pixelSize);
  if (!base) return {};
  // The label's own face sets the height of every line, so bold or italic runs do not change the
  // spacing.
  const int lineSkip = TTF_FontLineSkip(base);

  // Greedy wrapping: lines break at spaces and newlines.
  std::vector<std::vector<Piece>> lines(1);
  // Grows in step with lines; each entry is the width so far and thus the x of the next piece.
  std::vector<int> widths(1, 0);
  std::string scratch;
  // Carried over from run to run, so a word whose style changes in the middle is not broken there.
  bool afterSpace = false;
  for (const TextRun& run : runs_) {
    TTF_Font* font = Fonts::Get(run.bold, run.italic, pixelSize);
    std::size_t i = 0;
    while (i < run.text.size()) {
      char c = run.text[i];
      if (c == '\n') {
        lines.emplace_back();
        widths.push_back(0);
        afterSpace = false;
        ++i;
        continue;
      }
      bool space = c == ' ';
      // Takes the longest stretch of only spaces or only other characters, up to a newline or the
      // end of the run.
      std::size_t j = i;
      while (j < run.text.size() && run.text[j] != '\n' && (run.text[j] == ' ') == space) ++j;
      scratch.assign(run.text, i, j - i);
      int w = Measure(font, scratch);
      // With a limit of 100, a line of 60 that ends in a space of 10 and a next word of 50 make
      // 110: the space is dropped, the line ends at 50 and the word starts a new one. A single
      // word wider than the limit is not split.
      if (!space && afterSpace && wrapWidth > 0 && widths.back() + w > wrapWidth && !lines.back().empty()) {
        // Trailing spaces of the broken line take no room.
        while (!lines.back().empty() && lines.back().back().run->text[lines.back().back().begin] == ' ') {
          // Spaces from neighbouring runs are separate pieces, so there may be several to take
          // off.
          widths.back() -= lines.back().back().width;
          lines.back().pop_back();
        }
        lines.emplace_back();
        widths.push_back(0);
      }
      // This holds after a newline too; on the first line leading spaces stay and indent the text.
      if (!(space && lines.back().empty() && lines.size() > 1)) {  // no leading space on a wrapped line
        lines.back().push_back({&run, i, j - i, widths.back(), w});
        widths.back() += w;
      }
      afterSpace = space;
      i = j;
    }
  }

  // At least one pixel, so empty text still gives a surface.
  int width = std::max(1, *std::max_element(widths.begin(), widths.end()));
  int height = std::max(1, lineSkip * static_cast<int>(lines.size()));
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return {};
  SDL_FillRect(surface, nullptr, 0);
  const int column = Column(alignment);
  for (std::size_t l = 0; l < lines.size(); ++l) {
    // In a texture 100 wide, a line of 60 moves by 20 when centred and by 40 when on the right.
    int shift = column == 0 ? 0 : (width - widths[l]) / (column == 1 ? 2 : 1);
    for (const Piece& p : lines[l]) {
      scratch.assign(p.run->text, p.begin, p.length);
      // Blank pieces need no drawing: the pieces after them already have their x.
      if (scratch.find_first_not_of(' ') == std::string::npos) continue;
      TTF_Font* font = Fonts::Get(p.run->bold, p.run->italic, pixelSize);
      SDL_Surface* glyphs = font ? TTF_RenderUTF8_Blended(font, scratch.c_str(), ToSdl(p.run->color)) : nullptr;
      if (!glyphs) continue;
      // Copy, not blend: the target is transparent and pieces do not overlap.
      SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_NONE);
      SDL_Rect at{shift + p.x, static_cast<int>(l) * lineSkip, glyphs->w, glyphs->h};
      SDL_BlitSurface(glyphs, nullptr, surface, &at);
      SDL_FreeSurface(glyphs);
    }
  }
  OwnedTexture texture = OwnedTexture::FromSurface(surface);
  SDL_FreeSurface(surface);
  return texture;
}

Vec2 Text::TopLeft(const Rect& rect, Vec2 size) const {
  int col = Column(alignment), row = Row(alignment);
  float x = col == 0 ? rect.x : col == 1 ? rect.center().x - size.x * 0.5f : rect.x + rect.width - size.x;
  float y = row == 0 ? rect.y + rect.height - size.y : row == 1 ? rect.center().y - size.y * 0.5f : rect.y;
  // Layout y runs up, so the top is the bottom edge plus the height: text 40 high in the middle of
  // a rectangle from 0 to 100 has its bottom at 30 and its top at 70.
  return {x, y + size.y};
}

void Text::DrawGlyphs(Painter& painter, const GlyphAtlas& atlas, const Affine2& m, const Rect& rect,
                      float pixelsPerUnit) {
  const int width = std::max(1, atlas.Width(text));
  // Set before the alpha test, so renderedSize() is right for an invisible label too.
  renderedSize_ = Vec2{static_cast<float>(width), static_cast<float>(atlas.lineSkip())} / pixelsPerUnit;
  const Color c = drawColor();
  if (c.a <= 0) return;
  // Whole pixels from one rounded corner, as the label's own texture would land.
  const Vec2 corner = m.Apply(TopLeft(rect, renderedSize_));
  const Vec2 origin{std::round(corner.x), std::round(corner.y)};
  // The glyphs already carry the label's colour, so only the tint is multiplied in; using
  // drawColor() would apply the colour twice and turn 0.5 into 0.25. The alpha is not in the
  // texture, so it comes from c.
  const Color shade{Graphic::tint().r, Graphic::tint().g, Graphic::tint().b, c.a};
  int pen = 0;
  for (char ch : text) {
    const GlyphAtlas::Glyph& g = atlas.glyph(ch);
    if (SDL_Texture* tex = g.texture.get()) {
      const float x0 = origin.x + static_cast<float>(pen + g.offset), y0 = origin.y;
      const float x1 = x0 + static_cast<float>(g.texture.width()), y1 = y0 + static_cast<float>(g.texture.height());
      const Vertex quad[4] = {MakeVertex({x0, y0}, shade, {0, 0}), MakeVertex({x1, y0}, shade, {1, 0}),
                              MakeVertex({x1, y1}, shade, {1, 1}), MakeVertex({x0, y1}, shade, {0, 1})};
      painter.TexturedQuad(tex, quad);
    }
    // Moves on for a glyph without a texture too, which leaves the gap of a space.
    pen += g.advance;
  }
}

void Text::PrepareGlyphs(float pixelsPerUnit) const {
  // Size and colour must be worked out just as in DrawUI, or the atlas made here would not be the
  // one looked up there.
  if (pixelsPerUnit > 0 && GlyphAtlas::Covers(text))
    GlyphAtlas::For(bold, italic, static_cast<int>(std::lround(static_cast<float>(fontSize) * pixelsPerUnit)),
                    {color.r, color.g, color.b, 1});
}

void Text::DrawUI(Painter& painter, const Affine2& m, const Rect& rect, float pixelsPerUnit) {
  if (pixelsPerUnit <= 0) return;
  Color c = drawColor();
  // The texture is made at its size on screen: 36 units at a scale of 1.5 give 54 pixels.
  int px = static_cast<int>(std::lround(static_cast<float>(fontSize) * pixelsPerUnit));
  int wrapWidth = wrap ? static_cast<int>(std::floor(rect.width * pixelsPerUnit)) : 0;
  Color rgb{color.r, color.g, color.b, 1};
  // A counter on the screen's own axes is drawn glyph by glyph: its number
  // changes without a new rendering.
  if (m.b == 0 && m.c == 0 && m.a > 0 && m.d < 0 && GlyphAtlas::Covers(text)) {
    const GlyphAtlas* atlas = GlyphAtlas::For(bold, italic, px, rgb);
    // A counter too wide for its rectangle has to be wrapped, which only the rendered path does.
    if (atlas && (wrapWidth == 0 || atlas->Width(text) <= wrapWidth)) {
      DrawGlyphs(painter, *atlas, m, rect, pixelsPerUnit);
      return;
    }
  }
  if (!Shows(px, rgb, wrapWidth, painter.id())) Render(px, rgb, wrapWidth);
  SDL_Texture* tex = texture_ ? texture_->get() : nullptr;
  renderedSize_ = texture_ ? Vec2{static_cast<float>(texture_->width()) / pixelsPerUnit,
                                  static_cast<float>(texture_->height()) / pixelsPerUnit}
                           : Vec2{};
  // Tested only after the rendering, so the size is known even while the label is faded out.
  if (!tex || text.empty() || c.a <= 0) return;

  Vec2 size = renderedSize_;
  Vec2 at = TopLeft(rect, size);
  const float x = at.x, y = at.y - size.y;
  Color shade{Graphic::tint().r, Graphic::tint().g, Graphic::tint().b, c.a};
  // The corners go through the whole matrix, so this path also serves turned labels.
  const Vertex quad[4] = {
      MakeVertex(m.Apply({x, y + size.y}), shade, {0, 0}), MakeVertex(m.Apply({x + size.x, y + size.y}), shade, {1, 0}),
      MakeVertex(m.Apply({x + size.x, y}), shade, {1, 1}), MakeVertex(m.Apply({x, y}), shade, {0, 1})};
  painter.TexturedQuad(tex, quad);
}

}  // namespace bs
