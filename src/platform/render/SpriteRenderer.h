#pragma once

#include <string_view>

#include "platform/core/Math.h"
#include "platform/render/Bounds.h"
#include "platform/render/Renderer.h"

namespace bs {

class Sprite;

// Draws a sprite at its object's placement, tinted. A negative x scale on the
// object (or flipX) mirrors it.
class SpriteRenderer : public Renderer {
 public:
  const Sprite* sprite = nullptr;
  Color color = Color::White();  // multiplies the sprite's colours and alpha
  bool flipX = false;
  bool flipY = false;
  Vec2 size;  // world units to stretch the sprite to (a wall's box); zero keeps its own size

  // Loads the sprite by path; an unknown path leaves no sprite (and an error line).
  void SetSprite(std::string_view path);

  // The sprite's box in the object's own space (before its placement).
  Bounds localBounds() const;
  // The box around the drawn sprite in world space.
  Bounds bounds() const;

  void Draw(Painter& painter) override;

 private:
  Vec2 DrawnSize() const;
  Affine2 SpriteToWorld() const;
};

}  // namespace bs
