#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/render/OwnedTexture.h"

namespace bs {

// The characters of counters and timers ("X 3", "120", "0:42") in one face,
// size and colour, each a texture of its own, made once, so that a label
// whose number changes is drawn from them instead of being shaped and
// rendered anew (a dozen allocations and far more time each change).
class GlyphAtlas {
 public:
  static constexpr std::string_view kCharacters = "0123456789 Xx+-:./%,";

  // True when every character of `text` is one of the atlas's (and there is one).
  static bool Covers(std::string_view text);
  // The atlas of that face, pixel size and colour for the current painter,
  // made on first use; null when the face cannot be opened.
  static const GlyphAtlas* For(bool bold, bool italic, int pixelSize, Color rgb);
  // How many atlases were made in this run (tests).
  static int made();

  struct Glyph {
    OwnedTexture texture;  // none for a blank
    int offset = 0;        // pixels from the pen to the texture's left edge
    int advance = 0;       // pixels
  };
  // The glyph of a character that Covers() accepted.
  const Glyph& glyph(char c) const { return glyphs_[Index(c)]; }
  // The pixel width the text renderer gives `text` on one line.
  int Width(std::string_view text) const;
  int lineSkip() const { return lineSkip_; }

 private:
  static int Index(char c) { return static_cast<int>(kCharacters.find(c)); }

  bool bold_ = false, italic_ = false;
  int pixelSize_ = 0;
  std::uint32_t rgb_ = 0;
  std::uint64_t painter_ = 0;
  int lineSkip_ = 0;
  std::array<Glyph, kCharacters.size()> glyphs_;
  std::array<int, kCharacters.size()> minX_{}, maxX_{};
};

}  // namespace bs
