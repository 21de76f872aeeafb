/*
 * Draws one quad over the rectangle, with the sprite or in plain colour, after shrinking the
 * rectangle to the sprite's shape when the aspect is kept.
 */
#include "platform/ui/Image.h"

#include <algorithm>

#include "platform/render/Painter.h"
#include "platform/render/Sprite.h"
#include "platform/ui/UIRect.h"

namespace bs {
namespace {
// Two triangles that share the diagonal from the top left corner (0) to the bottom right (2).
constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
}  // namespace

void Image::SetSprite(std::string_view path) { sprite = Sprite::Load(path); }

void Image::DrawUI(Painter& painter, const Affine2& m, const Rect& rect, float /*pixelsPerUnit*/) {
  Color c = drawColor();
  if (c.a <= 0 || rect.width == 0 || rect.height == 0) return;
  Rect r = rect;
  if (sprite && preserveAspect) {
    Vec2 px = sprite->pixelSize();
    // The smaller ratio makes both sides fit: a 200x100 sprite in a 100x100 rectangle gets k = 0.5
    // and is drawn 100x50, centred.
    float k = std::min(rect.width / px.x, rect.height / px.y);
    r = {rect.center().x - px.x * k * 0.5f, rect.center().y - px.y * k * 0.5f, px.x * k, px.y * k};
  }
  // Layout y runs up; image rows run down.
  Vec2 corners[4] = {m.Apply({r.x, r.y + r.height}), m.Apply({r.x + r.width, r.y + r.height}),
                     m.Apply({r.x + r.width, r.y}), m.Apply({r.x, r.y})};
  const Vertex quad[4] = {MakeVertex(corners[0], c, {0, 0}), MakeVertex(corners[1], c, {1, 0}),
                          MakeVertex(corners[2], c, {1, 1}), MakeVertex(corners[3], c, {0, 1})};
  if (sprite)
    painter.DrawSpriteQuad(*sprite, quad);
  else
    painter.Triangles(nullptr, quad, kQuad);
}

}  // namespace bs
