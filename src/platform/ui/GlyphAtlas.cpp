#include "platform/ui/GlyphAtlas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/render/Painter.h"
#include "platform/ui/Fonts.h"

namespace bs {
namespace {
std::uint8_t Channel(float v) { return static_cast<std::uint8_t>(Clamp01(v) * 255.0f + 0.5f); }

std::vector<std::unique_ptr<GlyphAtlas>>& Atlases() {
  static std::vector<std::unique_ptr<GlyphAtlas>> atlases;
  return atlases;
}
}  // namespace

bool GlyphAtlas::Covers(std::string_view text) {
  return !text.empty() && text.find_first_not_of(kCharacters) == std::string_view::npos;
}

namespace {
int atlasesMade = 0;
}  // namespace

int GlyphAtlas::made() { return atlasesMade; }

const GlyphAtlas* GlyphAtlas::For(bool bold, bool italic, int pixelSize, Color rgb) {
  Painter* painter = Painter::current();
  if (!painter) return nullptr;
  const SDL_Color colour{Channel(rgb.r), Channel(rgb.g), Channel(rgb.b), 255};
  const std::uint32_t packed = (std::uint32_t{colour.r} << 16) | (std::uint32_t{colour.g} << 8) | colour.b;
  auto& atlases = Atlases();
  for (const auto& a : atlases)
    if (a->painter_ == painter->id() && a->pixelSize_ == pixelSize && a->rgb_ == packed && a->bold_ == bold &&
        a->italic_ == italic)
      return a.get();
  TTF_Font* font = Fonts::Get(bold, italic, pixelSize);
  if (!font) return nullptr;
  // Those of a painter that is gone are of no more use.
  std::erase_if(atlases, [&](const auto& a) { return a->painter_ != painter->id(); });
  auto atlas = std::make_unique<GlyphAtlas>();
  atlas->bold_ = bold;
  atlas->italic_ = italic;
  atlas->pixelSize_ = pixelSize;
  atlas->rgb_ = packed;
  atlas->painter_ = painter->id();
  atlas->lineSkip_ = TTF_FontLineSkip(font);
  for (std::size_t i = 0; i < kCharacters.size(); ++i) {
    const auto ch = static_cast<Uint32>(static_cast<unsigned char>(kCharacters[i]));
    Glyph& g = atlas->glyphs_[i];
    int minY = 0, maxY = 0;
    if (TTF_GlyphMetrics32(font, ch, &atlas->minX_[i], &atlas->maxX_[i], &minY, &maxY, &g.advance) != 0) continue;
    g.offset = std::min(0, atlas->minX_[i]);
    if (kCharacters[i] == ' ') continue;
    SDL_Surface* s = TTF_RenderGlyph32_Blended(font, ch, colour);
    if (!s) continue;
    // A label is one line skip high: the glyph is cut there as the label is.
    s->h = std::min(s->h, atlas->lineSkip_);
    g.texture = OwnedTexture::FromSurface(s);
    SDL_FreeSurface(s);
  }
  atlases.push_back(std::move(atlas));
  ++atlasesMade;
  return atlases.back().get();
}

int GlyphAtlas::Width(std::string_view text) const {
  // As the text renderer measures a line: from the leftmost ink or the
  // origin to the rightmost ink or pen.
  int pen = 0, lo = 0, hi = 0;
  for (char c : text) {
    const int i = Index(c);
    lo = std::min(lo, pen + minX_[i]);
    hi = std::max(hi, pen + std::max(maxX_[i], glyphs_[i].advance));
    pen += glyphs_[i].advance;
  }
  return hi - lo;
}

}  // namespace bs
