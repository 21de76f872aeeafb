#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Screen.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_FRect;

namespace bs {

class Sprite;
class TextureCache;

// One corner of a drawn triangle, in drawable pixels; laid out as SDL's vertex.
struct Placement;

struct Vertex {
  Vec2 position;
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
  Vec2 uv;
};

Vertex MakeVertex(Vec2 position, Color color, Vec2 uv = {});

// Draws into the current target: everything is textured or plain triangles
// in drawable pixels, so that rotation, mirroring and non-uniform scale all
// take the same path. Renderers get `worldToDrawable` from the camera.
class Painter {
 public:
  explicit Painter(SDL_Renderer* renderer);
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  // The painter drawing now (the last one made that still lives).
  static Painter* current();
  // Unique for the run: textures made for one painter are never used with another.
  std::uint64_t id() const { return id_; }

  SDL_Renderer* sdl() const { return renderer_; }
  TextureCache& textures() { return *textures_; }

  const Affine2& worldToDrawable() const { return worldToDrawable_; }
  void SetWorldToDrawable(const Affine2& m) { worldToDrawable_ = m; }
  // Drawable pixels per world unit (for widths given in world units).
  float pixelsPerWorldUnit() const;

  // Clears the target. On the surface below, the clear waits for the first
  // draw, which it is spared when that draw covers everything (an opaque
  // background).
  void Clear(Color color);
  // Makes a waiting clear happen (the frame is done).
  void FlushClear();
  // The surface a software renderer draws into, so that clearing, plain
  // triangles and opaque copies can fill it directly.
  void SetClearSurface(SDL_Surface* surface) { clearSurface_ = surface; }
  void FillRect(const PixelRect& rect, Color color);
  // A sprite placed by `spriteToWorld` (its pivot at the origin, one unit
  // per world unit), tinted.
  void DrawSprite(const Sprite& sprite, const Affine2& spriteToWorld, Color tint);
  // A sprite stretched over a rectangle of drawable pixels.
  void DrawSpriteRect(const Sprite& sprite, const PixelRect& rect, Color tint);
  // A sprite over a quad of drawable pixels (corners from the image's top
  // left clockwise), tinted by the first corner's colour.
  void DrawSpriteQuad(const Sprite& sprite, const Vertex (&quad)[4]);
  void DrawTexture(SDL_Texture* texture, const PixelRect& rect, Color tint);
  // A band from a to b in world units, its width in world units, colours at each end.
  void DrawWorldLine(Vec2 a, Vec2 b, float widthA, float widthB, Color colorA, Color colorB);
  // A soft round dot, for particles; world units.
  void DrawWorldDot(Vec2 center, float diameter, Color color);
  void Triangles(SDL_Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices);
  // A textured quad, corners from the image's top left clockwise, one colour.
  // Turned quads take the renderer's rotated copy where that beats its
  // triangles (software).
  void TexturedQuad(SDL_Texture* texture, const Vertex (&quad)[4]);

  // Batches: dots and lines queued and sent as one draw call.
  void FlushDots();

 private:
  void Copy(SDL_Texture* texture, const Placement& placement, const Vertex& colour, bool mirror);
  void CopyScaled(SDL_Texture* texture, const SDL_FRect& dst);
  // An opaque texture at its own size copied row by row into the frame's
  // surface (faster than the renderer's copy); false when it cannot be.
  bool CopyOpaque(SDL_Texture* texture, const SDL_FRect& dst);

  SDL_Renderer* renderer_;
  bool software_ = false;
  SDL_Surface* clearSurface_ = nullptr;
  bool clearWaiting_ = false;
  std::uint32_t clearPixel_ = 0;
  std::uint64_t id_;
  std::unique_ptr<TextureCache> textures_;
  Affine2 worldToDrawable_;
  std::vector<Vertex> dotVertices_;
  std::vector<int> dotIndices_;
};

}  // namespace bs
