#pragma once

#include "platform/core/Math.h"

namespace bs {

// A rectangle in drawable pixels, origin at the top left (as SDL draws).
struct PixelRect {
  float x = 0, y = 0, w = 0, h = 0;
  constexpr bool operator==(const PixelRect&) const = default;
};

// The game's view: a 9:16 portrait rectangle fitted into the window's
// drawable area, centred, with bars on the sides that are too long.
// Screen pixels (what touches, the camera and the UI use) have their origin
// at the bottom left of that view.
class Screen {
 public:
  static constexpr float kAspect = 9.0f / 16.0f;  // width / height of the view

  // The view inside a drawable area of that size.
  static PixelRect Letterbox(float drawableWidth, float drawableHeight, float aspect = kAspect);

  // Size of the view in screen pixels.
  static float width();
  static float height();
  // Where the view sits in the drawable area.
  static const PixelRect& view();
  static Vec2 drawableSize();

  static Vec2 ScreenToDrawable(Vec2 screen);
  static Vec2 DrawableToScreen(Vec2 drawable);

  // Engine side: the window (or the offscreen target) reports its drawable size.
  static void SetDrawableSize(float width, float height);
};

}  // namespace bs
