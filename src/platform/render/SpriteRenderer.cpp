/*
 * Works out where a sprite lands in the world and how big, then hands it to the painter. DrawnSize
 * picks the size, SpriteToWorld turns it into the matrix for Draw, and bounds carries the box from
 * localBounds through the object's placement. Without a sprite nothing is drawn and the boxes are
 * empty.
 */
#include "platform/render/SpriteRenderer.h"

#include <algorithm>

#include "platform/core/Transform.h"
#include "platform/render/Painter.h"
#include "platform/render/Sprite.h"

namespace bs {

void SpriteRenderer::SetSprite(std::string_view path) { sprite = Sprite::Load(path); }

Bounds SpriteRenderer::localBounds() const {
  if (!sprite) return {};
  Vec2 drawn = DrawnSize();
  // Pivot (0, 0) on a 2 x 1 sprite puts the centre at (1, 0.5); flipX mirrors about the origin,
  // giving (-1, 0.5).
  Vec2 center{(0.5f - sprite->pivot().x) * drawn.x, (0.5f - sprite->pivot().y) * drawn.y};
  if (flipX) center.x = -center.x;
  if (flipY) center.y = -center.y;
  return {{center, 0}, {drawn.x * 0.5f, drawn.y * 0.5f, 0}};
}

Vec2 SpriteRenderer::DrawnSize() const {
  if (!sprite) return {};
  return size.x > 0 && size.y > 0 ? size : sprite->size();
}

Affine2 SpriteRenderer::SpriteToWorld() const {
  Vec2 own = sprite ? sprite->size() : Vec2{1, 1};
  Vec2 drawn = DrawnSize();
  float sx = own.x > 0 ? drawn.x / own.x : 1, sy = own.y > 0 ? drawn.y / own.y : 1;
  Affine2 flip{flipX ? -sx : sx, 0, 0, flipY ? -sy : sy, 0, 0};
  return transform().LocalToWorld() * flip;
}

Bounds SpriteRenderer::bounds() const {
  Vec3 pos = transform().position();
  if (!sprite) return {pos, {}};
  Bounds local = localBounds();
  Affine2 m = transform().LocalToWorld();
  Vec2 lo = local.min().xy(), hi = local.max().xy();
  // A turned object tilts the box, so all four corners are needed.
  Vec2 corners[4] = {m.Apply(lo), m.Apply({hi.x, lo.y}), m.Apply(hi), m.Apply({lo.x, hi.y})};
  Vec2 mn = corners[0], mx = corners[0];
  for (Vec2 c : corners) {
    mn = {std::min(mn.x, c.x), std::min(mn.y, c.y)};
    mx = {std::max(mx.x, c.x), std::max(mx.y, c.y)};
  }
  return {{(mn + mx) * 0.5f, pos.z}, {(mx.x - mn.x) * 0.5f, (mx.y - mn.y) * 0.5f, 0}};
}

void SpriteRenderer::Draw(Painter& painter) {
  if (sprite && color.a > 0) painter.DrawSprite(*sprite, SpriteToWorld(), color);
}

}  // namespace bs
