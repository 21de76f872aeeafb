#pragma once

#include "platform/core/Math.h"

namespace bs {

// Edges of the drawable area the game keeps clear of (a notch, rounded
// corners, a system bar), in drawable pixels.
struct SafeInsets {
  float top = 0, right = 0, bottom = 0, left = 0;
  constexpr bool operator==(const SafeInsets&) const = default;
};

// A rectangle in drawable pixels, origin at the top left (as SDL draws).
struct PixelRect {
  float x = 0, y = 0, w = 0, h = 0;
  constexpr bool operator==(const PixelRect&) const = default;
};

// The game's view: a 9:16 portrait rectangle fitted into the window's
// drawable area less its safe insets, centred there, with bars on the sides
// that are too long. The whole view stays clear of the insets, so the HUD,
// the panels and every touch target do too.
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
  // The insets to keep clear of; insets that leave no room are ignored.
  static void SetSafeInsets(const SafeInsets& insets);
  static const SafeInsets& safeInsets();
};

}  // namespace bs
