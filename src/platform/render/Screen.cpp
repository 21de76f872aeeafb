/*
 * Holds the drawable size, the safe insets and the view rectangle derived from them. Either setter
 * refits the view at once, and the coordinate conversions read the stored result.
 */
#include "platform/render/Screen.h"

#include <algorithm>
#include <cmath>

namespace bs {
namespace {
Vec2 drawable{540, 960};
PixelRect viewRect{0, 0, 540, 960};
SafeInsets safe;

PixelRect FitView() {
  const float w = drawable.x - safe.left - safe.right, h = drawable.y - safe.top - safe.bottom;
  // When the insets leave less than one pixel either way, the view is fitted to the full drawable
  // area.
  if (w < 1 || h < 1) return Screen::Letterbox(drawable.x, drawable.y);
  PixelRect r = Screen::Letterbox(w, h);
  r.x += safe.left;
  r.y += safe.top;
  return r;
}
}  // namespace

PixelRect Screen::Letterbox(float drawableWidth, float drawableHeight, float aspect) {
  if (drawableWidth <= 0 || drawableHeight <= 0) return {};
  // Whole pixels keep sprites crisp and the bars even.
  float w = drawableWidth, h = drawableHeight;
  // A 1000 by 1000 area is wider than 9:16, so the height stays 1000, the width rounds to 563 and
  // x is floor(218.5) = 218.
  if (drawableWidth / drawableHeight > aspect)
    w = std::round(drawableHeight * aspect);
  else
    h = std::round(drawableWidth / aspect);
  return {std::floor((drawableWidth - w) / 2), std::floor((drawableHeight - h) / 2), w, h};
}

float Screen::width() { return viewRect.w; }
float Screen::height() { return viewRect.h; }
const PixelRect& Screen::view() { return viewRect; }
Vec2 Screen::drawableSize() { return drawable; }

// Flips y about the view's bottom edge: in a 540 by 960 view at the origin, screen (0, 0) becomes
// drawable (0, 960).
Vec2 Screen::ScreenToDrawable(Vec2 screen) { return {viewRect.x + screen.x, viewRect.y + viewRect.h - screen.y}; }
Vec2 Screen::DrawableToScreen(Vec2 d) { return {d.x - viewRect.x, viewRect.y + viewRect.h - d.y}; }

void Screen::SetDrawableSize(float width, float height) {
  drawable = {width, height};
  viewRect = FitView();
}

void Screen::SetSafeInsets(const SafeInsets& insets) {
  safe = {std::max(insets.top, 0.0f), std::max(insets.right, 0.0f), std::max(insets.bottom, 0.0f),
          std::max(insets.left, 0.0f)};
  viewRect = FitView();
}

const SafeInsets& Screen::safeInsets() { return safe; }

}  // namespace bs
