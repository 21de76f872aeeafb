#include "platform/render/Painter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "platform/render/Sprite.h"
#include "platform/render/TextureCache.h"
#include "platform/render/TriangleFill.h"

namespace bs {

static_assert(sizeof(Vertex) == sizeof(SDL_Vertex));
static_assert(offsetof(Vertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(Vertex, uv) == offsetof(SDL_Vertex, tex_coord));

namespace {
std::uint8_t Channel(float v) { return static_cast<std::uint8_t>(Clamp01(v) * 255.0f + 0.5f); }

constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
constexpr int kMaxBands = 7;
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
  SDL_RendererInfo info;
  software_ = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  currentPainter = this;
}

Painter::~Painter() {
  if (currentPainter == this) currentPainter = nullptr;
}

Painter* Painter::current() { return currentPainter; }

float Painter::pixelsPerWorldUnit() const {
  return std::sqrt(std::fabs(worldToDrawable_.a * worldToDrawable_.d - worldToDrawable_.b * worldToDrawable_.c));
}

// An upright image seen as a copy: where, how big, how turned, whether mirrored.
struct Placement {
  bool upright;   // a rectangle (turned or not), not sheared
  bool mirrored;  // left and right swapped
  double angle;   // degrees clockwise on screen, after mirroring
  SDL_FRect dst;  // whole pixels, before turning
};

namespace {
// Corners run top left, top right, bottom right, bottom left of the image.
Placement Place(const Vertex (&quad)[4]) {
  Vec2 u = quad[1].position - quad[0].position;
  Vec2 v = quad[3].position - quad[0].position;
  Placement p{};
  p.upright = std::fabs(Vec2::Dot(u, v)) < 1e-3f * (u.SqrLength() + v.SqrLength());
  // Whole pixels, as the exact-size textures are made.
  float w = std::round(u.Length()), h = std::round(v.Length());
  // The image's down is a clockwise turn from its right unless it is mirrored;
  // a mirrored image is its mirror image turned by half a turn more.
  p.mirrored = u.x * v.y - u.y * v.x < 0;
  p.angle = std::atan2(u.y, u.x) * kRad2Deg + (p.mirrored ? 180.0 : 0.0);
  p.angle = std::remainder(p.angle, 360.0);
  if (std::fabs(p.angle) < 0.01) p.angle = 0;
  Vec2 centre = (quad[0].position + quad[2].position) * 0.5f;
  p.dst = {std::round(centre.x - w * 0.5f), std::round(centre.y - h * 0.5f), w, h};
  return p;
}
// An upright rectangle of drawable pixels, the whole image across it.
void RectQuad(const PixelRect& rect, Color tint, Vertex (&quad)[4]) {
  quad[0] = MakeVertex({rect.x, rect.y}, tint, {0, 0});
  quad[1] = MakeVertex({rect.x + rect.w, rect.y}, tint, {1, 0});
  quad[2] = MakeVertex({rect.x + rect.w, rect.y + rect.h}, tint, {1, 1});
  quad[3] = MakeVertex({rect.x, rect.y + rect.h}, tint, {0, 1});
}
}  // namespace

void Painter::CopyScaled(SDL_Texture* texture, const SDL_FRect& dst) {
  int tw = 0, th = 0, ow = 0, oh = 0;
  if (!software_ || SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0 ||
      SDL_GetRendererOutputSize(renderer_, &ow, &oh) != 0 ||
      (dst.x >= 0 && dst.y >= 0 && dst.x + dst.w <= static_cast<float>(ow) &&
       dst.y + dst.h <= static_cast<float>(oh)) ||
      (static_cast<float>(tw) == dst.w && static_cast<float>(th) == dst.h)) {
    SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
    return;
  }
  // The software renderer scales a copy that crosses the edge through a
  // temporary surface: copy only the part that shows instead.
  const float sx = static_cast<float>(tw) / dst.w, sy = static_cast<float>(th) / dst.h;
  const float x0 = std::max(dst.x, 0.0f), y0 = std::max(dst.y, 0.0f);
  const float x1 = std::min(dst.x + dst.w, static_cast<float>(ow)),
              y1 = std::min(dst.y + dst.h, static_cast<float>(oh));
  const SDL_Rect src{static_cast<int>(std::floor((x0 - dst.x) * sx)), static_cast<int>(std::floor((y0 - dst.y) * sy)),
                     static_cast<int>(std::ceil((x1 - dst.x) * sx)) - static_cast<int>(std::floor((x0 - dst.x) * sx)),
                     static_cast<int>(std::ceil((y1 - dst.y) * sy)) - static_cast<int>(std::floor((y0 - dst.y) * sy))};
  if (src.w < 1 || src.h < 1) return;
  // Whole texels: the part drawn is where those texels fall.
  const SDL_FRect part{dst.x + static_cast<float>(src.x) / sx, dst.y + static_cast<float>(src.y) / sy,
                       static_cast<float>(src.w) / sx, static_cast<float>(src.h) / sy};
  SDL_RenderCopyF(renderer_, texture, &src, &part);
}

bool Painter::CopyOpaque(SDL_Texture* texture, const SDL_FRect& dst) {
  SDL_Surface* s = clearSurface_;
  int tw = 0, th = 0;
  if (!s || !textures_->opaque(texture) || SDL_GetRenderTarget(renderer_) ||
      (s->format->format != SDL_PIXELFORMAT_RGB888 && s->format->format != SDL_PIXELFORMAT_ARGB8888) ||
      SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0 || static_cast<float>(tw) != dst.w ||
      static_cast<float>(th) != dst.h)
    return false;
  const int x = static_cast<int>(dst.x), y = static_cast<int>(dst.y);
  const int x0 = std::max(x, 0), y0 = std::max(y, 0), x1 = std::min(x + tw, s->w), y1 = std::min(y + th, s->h);
  if (x0 >= x1 || y0 >= y1) return true;
  if (x0 == 0 && y0 == 0 && x1 == s->w && y1 == s->h)
    clearWaiting_ = false;  // every pixel is this copy's
  else
    FlushClear();
  SDL_RenderFlush(renderer_);  // what was drawn before lies beneath
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return false;
  if (SDL_LockSurface(s) != 0) {
    SDL_UnlockTexture(texture);
    return false;
  }
  for (int row = y0; row < y1; ++row)
    std::memcpy(static_cast<Uint8*>(s->pixels) + row * s->pitch + x0 * 4,
                static_cast<const Uint8*>(pixels) + (row - y) * pitch + (x0 - x) * 4,
                static_cast<std::size_t>(x1 - x0) * 4);
  SDL_UnlockSurface(s);
  SDL_UnlockTexture(texture);
  return true;
}

void Painter::Copy(SDL_Texture* texture, const Placement& p, const Vertex& colour, bool mirror) {
  if (p.dst.w < 1 || p.dst.h < 1) return;
  const bool plain = colour.r == 255 && colour.g == 255 && colour.b == 255 && colour.a == 255;
  if (software_ && plain && p.angle == 0 && !mirror && CopyOpaque(texture, p.dst)) return;
  FlushClear();
  if (software_ && p.angle == 0 && !mirror) {
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    const bool scaled = static_cast<float>(tw) != p.dst.w || static_cast<float>(th) != p.dst.h;
    texture = textures_->ForTint(texture, colour.r, colour.g, colour.b, colour.a, scaled);
  }
  SDL_SetTextureColorMod(texture, colour.r, colour.g, colour.b);
  SDL_SetTextureAlphaMod(texture, colour.a);
  // Plain copies are the software renderer's fast path; turned and mirrored
  // ones go through a temporary surface each time, so it copies a turned
  // texture kept for the purpose instead.
  if (p.angle == 0 && !mirror) {
    CopyScaled(texture, p.dst);
    return;
  }
  int tw = 0, th = 0;
  if (software_ && SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) == 0) {
    TextureCache::TurnedTexture turned = textures_->Turned(texture, tw, th, p.angle, mirror);
    if (turned.texture) {
      turned.texture = textures_->ForTint(turned.texture, colour.r, colour.g, colour.b, colour.a);
      SDL_SetTextureColorMod(turned.texture, colour.r, colour.g, colour.b);
      SDL_SetTextureAlphaMod(turned.texture, colour.a);
      // At its own size unless the texture is a size bucket's.
      const float sx = p.dst.w / static_cast<float>(tw), sy = p.dst.h / static_cast<float>(th);
      const SDL_FRect dst{p.dst.x - static_cast<float>((turned.w - tw) / 2) * sx,
                          p.dst.y - static_cast<float>((turned.h - th) / 2) * sy, static_cast<float>(turned.w) * sx,
                          static_cast<float>(turned.h) * sy};
      CopyScaled(turned.texture, dst);
      return;
    }
  }
  SDL_RenderCopyExF(renderer_, texture, nullptr, &p.dst, p.angle, nullptr,
                    mirror ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
}

void Painter::TexturedQuad(SDL_Texture* texture, const Vertex (&quad)[4]) {
  Placement p = Place(quad);
  // The software renderer's textured triangles are slow, and its copies are
  // not: use those for every upright image.
  if (!software_ || !p.upright)
    Triangles(texture, quad, kQuad);
  else
    Copy(texture, p, quad[0], p.mirrored);
}

void Painter::Clear(Color c) {
  if (clearSurface_ && !SDL_GetRenderTarget(renderer_) && clearSurface_->format->BytesPerPixel == 4) {
    // Filling the pixels ourselves is several times faster than the software clear.
    clearPixel_ = SDL_MapRGBA(clearSurface_->format, Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a));
    clearWaiting_ = true;
    return;
  }
  clearWaiting_ = false;
  SDL_SetRenderDrawColor(renderer_, Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a));
  SDL_RenderClear(renderer_);
}

void Painter::FlushClear() {
  if (!clearWaiting_) return;
  clearWaiting_ = false;
  SDL_Surface* s = clearSurface_;
  if (SDL_LockSurface(s) != 0) return;
  for (int y = 0; y < s->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    std::fill_n(row, s->w, clearPixel_);
  }
  SDL_UnlockSurface(s);
}

void Painter::FillRect(const PixelRect& rect, Color c) {
  FlushClear();
  SDL_SetRenderDrawBlendMode(renderer_, c.a < 1 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a));
  SDL_FRect r{rect.x, rect.y, rect.w, rect.h};
  SDL_RenderFillRectF(renderer_, &r);
}

void Painter::Triangles(SDL_Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices) {
  if (vertices.empty()) return;
  FlushClear();
  // The software renderer makes a surface for every plain triangle it
  // blends (lines, trails): fill them ourselves where we hold the pixels.
  if (!texture && software_ && clearSurface_ && !SDL_GetRenderTarget(renderer_)) {
    SDL_RenderFlush(renderer_);
    if (FillTriangles(clearSurface_, vertices, indices)) return;
  }
  // Plain triangles draw in the renderer's draw blend mode, which an opaque
  // fill (the bars beside the view on a phone's screen) leaves off.
  if (!texture) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(renderer_, texture, reinterpret_cast<const SDL_Vertex*>(vertices.data()),
                     static_cast<int>(vertices.size()), indices.empty() ? nullptr : indices.data(),
                     static_cast<int>(indices.size()));
}

void Painter::DrawSprite(const Sprite& sprite, const Affine2& spriteToWorld, Color tint) {
  Affine2 m = worldToDrawable_ * spriteToWorld;
  Vec2 size = sprite.size();
  Vec2 lo{-sprite.pivot().x * size.x, -sprite.pivot().y * size.y};
  Vec2 hi = lo + size;
  // Image rows run downwards; world y runs upwards.
  const Vertex quad[4] = {
      MakeVertex(m.Apply({lo.x, hi.y}), tint, {0, 0}),
      MakeVertex(m.Apply({hi.x, hi.y}), tint, {1, 0}),
      MakeVertex(m.Apply({hi.x, lo.y}), tint, {1, 1}),
      MakeVertex(m.Apply({lo.x, lo.y}), tint, {0, 1}),
  };
  DrawSpriteQuad(sprite, quad);
}

void Painter::DrawSpriteQuad(const Sprite& sprite, const Vertex (&quad)[4]) {
  Placement p = Place(quad);
  // A turned copy is scaled across the view after the turn, which shears a
  // picture drawn at another shape than its own (a square stretched to a bar):
  // those go through the textured triangles below.
  // (Within the rounding of small pictures to whole pixels.)
  const Vec2 size = sprite.pixelSize();
  const float ownWidth = p.dst.h * size.x / size.y;
  const bool ownShape = std::fabs(p.dst.w - ownWidth) <= std::max(1.5f, 0.05f * p.dst.w);
  if (software_ && p.upright && (p.angle == 0 || ownShape)) {
    // Facing left is common: a mirrored texture keeps it a plain copy. The
    // tint goes into the texture where it holds still.
    const Vertex& c = quad[0];
    const TextureCache::SpriteTexture t =
        textures_->ForSprite(sprite, {p.dst.w, p.dst.h}, p.mirrored, TextureCache::PackTint(c.r, c.g, c.b, c.a));
    if (t.texture) Copy(t.texture, p, t.tinted ? Vertex{} : c, false);
    return;
  }
  Vec2 drawn{Vec2::Distance(quad[0].position, quad[1].position), Vec2::Distance(quad[1].position, quad[2].position)};
  if (SDL_Texture* texture = textures_->ForSprite(sprite, drawn)) Triangles(texture, quad, kQuad);
}

void Painter::DrawSpriteRect(const Sprite& sprite, const PixelRect& rect, Color tint) {
  Vertex quad[4];
  RectQuad(rect, tint, quad);
  DrawSpriteQuad(sprite, quad);
}

void Painter::DrawTexture(SDL_Texture* texture, const PixelRect& rect, Color tint) {
  if (!texture) return;
  Vertex quad[4];
  RectQuad(rect, tint, quad);
  TexturedQuad(texture, quad);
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
  if (software_) {
    FlushClear();
    // Copies of small textures cost the software renderer far more than
    // filled rectangles: a dot is a stack of bands shaped like a disc.
    Vertex v = MakeVertex({}, color);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, v.r, v.g, v.b, v.a);
    SDL_FRect bands[kMaxBands];
    int n = std::clamp(static_cast<int>(r / 3) | 1, 1, kMaxBands);  // odd, so one band crosses the middle
    float h = 2 * r / static_cast<float>(n);
    for (int i = 0; i < n; ++i) {
      float mid = -r + h * (static_cast<float>(i) + 0.5f);
      float half = std::sqrt(std::max(0.0f, r * r - mid * mid));
      bands[i] = {
          std::round(c.x - half), std::round(c.y - r + h * static_cast<float>(i)), std::round(2 * half),
          std::round(c.y - r + h * static_cast<float>(i + 1)) - std::round(c.y - r + h * static_cast<float>(i))};
    }
    SDL_RenderFillRectsF(renderer_, bands, n);
    return;
  }
  int base = static_cast<int>(dotVertices_.size());
  dotVertices_.push_back(MakeVertex({c.x - r, c.y - r}, color, {0, 0}));
  dotVertices_.push_back(MakeVertex({c.x + r, c.y - r}, color, {1, 0}));
  dotVertices_.push_back(MakeVertex({c.x + r, c.y + r}, color, {1, 1}));
  dotVertices_.push_back(MakeVertex({c.x - r, c.y + r}, color, {0, 1}));
  for (int i : kQuad) dotIndices_.push_back(base + i);
}

void Painter::FlushDots() {
  if (dotVertices_.empty()) return;
  Triangles(textures_->Dot(), dotVertices_, dotIndices_);
  dotVertices_.clear();
  dotIndices_.clear();
}

}  // namespace bs
