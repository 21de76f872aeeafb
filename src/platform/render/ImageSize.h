#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace bs {

// The size an image file gives itself, read from its header before anything
// is decoded, so that a file naming a huge size is refused without the
// memory it would take.
struct ImageSize {
  // Larger than any screen's side: the most a sprite may be drawn at.
  static constexpr int kMaxSide = 4096;

  int width = 0, height = 0;

  // An SVG's root width and height (in px, or any absolute CSS unit at 96
  // pixels an inch) or, without them, its viewBox; a PNG's header. nullopt,
  // with `why` set, when it names no such size or a side above kMaxSide.
  static std::optional<ImageSize> Of(std::string_view bytes, bool svg, std::string& why);
};

}  // namespace bs
