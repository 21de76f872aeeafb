#pragma once

#include <string>
#include <string_view>

#include "platform/core/Math.h"

namespace bs {

// An image from the content's art folder, named by its path under the
// content folder ("art/enemy_yellow.svg"). SVG sprites are rasterised at the
// size they are drawn; PNG sprites at their own size. Loaded sprites live for
// the whole run and are shared by everything that draws them.
class Sprite {
 public:
  // The sprite at that path, loaded on first use; null with an error line
  // when the file is missing or not an image.
  static const Sprite* Load(std::string_view path);

  const std::string& path() const { return path_; }
  bool isVector() const { return vector_; }
  // The image's own size in pixels (an SVG's width and height).
  Vec2 pixelSize() const { return pixelSize_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  // Where the sprite's origin sits, as a fraction of its size from the bottom left.
  Vec2 pivot() const { return pivot_; }
  // Size in world units.
  Vec2 size() const { return pixelSize_ / pixelsPerUnit_; }
  // The file's bytes, kept for rasterising at other sizes.
  const std::string& source() const { return source_; }

  // Content may change how big a sprite is in the world.
  static void SetPixelsPerUnit(std::string_view path, float pixelsPerUnit);
  static void SetPivot(std::string_view path, Vec2 pivot);

  // What is wrong with an image file's bytes (SVG or not), decoding it
  // whole, or "" (validate's check: loading a sprite does not decode it).
  static std::string Check(const std::string& bytes, bool vector);

  static constexpr float kDefaultPixelsPerUnit = 100;

 private:
  std::string path_;
  std::string source_;
  Vec2 pixelSize_;
  float pixelsPerUnit_ = kDefaultPixelsPerUnit;
  Vec2 pivot_{0.5f, 0.5f};
  bool vector_ = false;
};

}  // namespace bs
