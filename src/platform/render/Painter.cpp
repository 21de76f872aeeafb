#include "platform/render/Painter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/render/Sprite.h"
#include "platform/render/TextureCache.h"

namespace bs {

static_assert(sizeof(Vertex) == sizeof(SDL_Vertex));
static_assert(offsetof(Vertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(Vertex, uv) == offsetof(SDL_Vertex, tex_coord));

namespace {
std::uint8_t Channel(float v) { return static_cast<std::uint8_t>(Clamp01(v) * 255.0f + 0.5f); }

constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
Painter* currentPainter = nullptr;
std::uint64_t lastPainterId = 0;
}  // namespace

Vertex MakeVertex(Vec2 position, Color c, Vec2 uv) {
  return {position, Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a), uv};
}

Painter::Painter(SDL_Renderer* renderer)
    : renderer_(renderer), id_(++lastPainterId), textures_(std::make_unique<TextureCache>(renderer)) {
  dotVertices_.reserve(4 * 1024);
  dotIndices_.reserve(6 * 1024);
  currentPainter = this;
}

Painter::~Painter() {
  if (currentPainter == this) currentPainter = nullptr;
}

Painter* Painter::current() { return currentPainter; }

float Painter::pixelsPerWorldUnit() const {
  return std::sqrt(std::fabs(worldToDrawable_.a * worldToDrawable_.d - worldToDrawable_.b * worldToDrawable_.c));
}

void Painter::Clear(Color c) {
  SDL_SetRenderDrawColor(renderer_, Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a));
  SDL_RenderClear(renderer_);
}

void Painter::FillRect(const PixelRect& rect, Color c) {
  SDL_SetRenderDrawBlendMode(renderer_, c.a < 1 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a));
  SDL_FRect r{rect.x, rect.y, rect.w, rect.h};
  SDL_RenderFillRectF(renderer_, &r);
}

void Painter::Triangles(SDL_Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices) {
  if (vertices.empty()) return;
  SDL_RenderGeometry(renderer_, texture, reinterpret_cast<const SDL_Vertex*>(vertices.data()),
                     static_cast<int>(vertices.size()), indices.empty() ? nullptr : indices.data(),
                     static_cast<int>(indices.size()));
}

void Painter::DrawSprite(const Sprite& sprite, const Affine2& spriteToWorld, Color tint) {
  Affine2 m = worldToDrawable_ * spriteToWorld;
  Vec2 size = sprite.size();
  Vec2 lo{-sprite.pivot().x * size.x, -sprite.pivot().y * size.y};
  Vec2 hi = lo + size;
  // The longer drawn side picks the raster size.
  float drawnW = m.ApplyVector({size.x, 0}).Length();
  float drawnH = m.ApplyVector({0, size.y}).Length();
  SDL_Texture* texture = textures_->ForSprite(sprite, sprite.pixelSize().x >= sprite.pixelSize().y ? drawnW : drawnH);
  if (!texture) return;
  // Image rows run downwards; world y runs upwards.
  const Vertex quad[4] = {
      MakeVertex(m.Apply({lo.x, hi.y}), tint, {0, 0}),
      MakeVertex(m.Apply({hi.x, hi.y}), tint, {1, 0}),
      MakeVertex(m.Apply({hi.x, lo.y}), tint, {1, 1}),
      MakeVertex(m.Apply({lo.x, lo.y}), tint, {0, 1}),
  };
  Triangles(texture, quad, kQuad);
}

void Painter::DrawSpriteRect(const Sprite& sprite, const PixelRect& rect, Color tint) {
  DrawTexture(textures_->ForSprite(sprite, std::max(rect.w, rect.h)), rect, tint);
}

void Painter::DrawTexture(SDL_Texture* texture, const PixelRect& rect, Color tint) {
  if (!texture) return;
  const Vertex quad[4] = {
      MakeVertex({rect.x, rect.y}, tint, {0, 0}),
      MakeVertex({rect.x + rect.w, rect.y}, tint, {1, 0}),
      MakeVertex({rect.x + rect.w, rect.y + rect.h}, tint, {1, 1}),
      MakeVertex({rect.x, rect.y + rect.h}, tint, {0, 1}),
  };
  Triangles(texture, quad, kQuad);
}

void Painter::DrawWorldLine(Vec2 a, Vec2 b, float widthA, float widthB, Color colorA, Color colorB) {
  Vec2 dir = (b - a).Normalized();
  if (dir.SqrLength() == 0) return;
  Vec2 n{-dir.y, dir.x};
  Vec2 na = n * (widthA * 0.5f), nb = n * (widthB * 0.5f);
  const Affine2& m = worldToDrawable_;
  const Vertex quad[4] = {
      MakeVertex(m.Apply(a + na), colorA),
      MakeVertex(m.Apply(b + nb), colorB),
      MakeVertex(m.Apply(b - nb), colorB),
      MakeVertex(m.Apply(a - na), colorA),
  };
  Triangles(nullptr, quad, kQuad);
}

void Painter::DrawWorldDot(Vec2 center, float diameter, Color color) {
  Vec2 c = worldToDrawable_.Apply(center);
  float r = diameter * 0.5f * pixelsPerWorldUnit();
  if (r < 0.25f) return;
  int base = static_cast<int>(dotVertices_.size());
  dotVertices_.push_back(MakeVertex({c.x - r, c.y - r}, color, {0, 0}));
  dotVertices_.push_back(MakeVertex({c.x + r, c.y - r}, color, {1, 0}));
  dotVertices_.push_back(MakeVertex({c.x + r, c.y + r}, color, {1, 1}));
  dotVertices_.push_back(MakeVertex({c.x - r, c.y + r}, color, {0, 1}));
  for (int i : kQuad) dotIndices_.push_back(base + i);
}

void Painter::FlushDots() {
  Triangles(textures_->Dot(), dotVertices_, dotIndices_);
  dotVertices_.clear();
  dotIndices_.clear();
}

}  // namespace bs
