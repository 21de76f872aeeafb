#include "platform/render/TriangleFill.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace bs {
namespace {

struct Corner {
  float x, y;
  float c[4];  // red, green, blue, alpha, 0..255
};

// Twice the signed area of (a, b, p): which side of a-b the point p is on.
float Edge(const Corner& a, const Corner& b, float px, float py) {
  return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
}

// Pixels exactly on an edge shared by two triangles belong to one of them
// (the top or left edge's), so a band's diagonal is not blended twice.
bool TopLeft(const Corner& a, const Corner& b) {
  float dx = b.x - a.x, dy = b.y - a.y;
  return (dy == 0 && dx > 0) || dy < 0;
}

void Fill(SDL_Surface* s, Corner a, Corner b, Corner c) {
  float area = Edge(a, b, c.x, c.y);
  if (area == 0 || !std::isfinite(area)) return;
  if (area < 0) {  // clockwise on screen: the edge tests below want one winding
    std::swap(b, c);
    area = -area;
  }
  const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
  const int x1 = std::min(s->w - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
  const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
  const int y1 = std::min(s->h - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
  const bool tlA = TopLeft(b, c), tlB = TopLeft(c, a), tlC = TopLeft(a, b);
  const SDL_PixelFormat& f = *s->format;
  for (int y = y0; y <= y1; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    const float py = static_cast<float>(y) + 0.5f;
    for (int x = x0; x <= x1; ++x) {
      const float px = static_cast<float>(x) + 0.5f;
      const float wa = Edge(b, c, px, py), wb = Edge(c, a, px, py), wc = Edge(a, b, px, py);
      if (wa < 0 || wb < 0 || wc < 0) continue;
      if ((wa == 0 && !tlA) || (wb == 0 && !tlB) || (wc == 0 && !tlC)) continue;
      const float la = wa / area, lb = wb / area, lc = wc / area;
      float col[4];
      for (int i = 0; i < 4; ++i) col[i] = a.c[i] * la + b.c[i] * lb + c.c[i] * lc;
      const auto alpha = static_cast<Uint32>(std::clamp(col[3], 0.0f, 255.0f) + 0.5f);
      if (alpha == 0) continue;
      Uint32 d = row[x];
      Uint32 out = d & ~(f.Rmask | f.Gmask | f.Bmask);
      const Uint32 shifts[3] = {f.Rshift, f.Gshift, f.Bshift};
      for (int i = 0; i < 3; ++i) {
        const auto src = static_cast<Uint32>(std::clamp(col[i], 0.0f, 255.0f) + 0.5f);
        const Uint32 dst = (d >> shifts[i]) & 0xFF;
        out |= ((src * alpha + dst * (255 - alpha) + 127) / 255) << shifts[i];
      }
      row[x] = out;
    }
  }
}

Corner CornerOf(const Vertex& v) {
  return {v.position.x, v.position.y, {float(v.r), float(v.g), float(v.b), float(v.a)}};
}

}  // namespace

bool FillTriangles(SDL_Surface* surface, std::span<const Vertex> vertices, std::span<const int> indices) {
  if (!surface || surface->format->BytesPerPixel != 4 || surface->format->Amask != 0) return false;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
  const std::size_t count = indices.empty() ? vertices.size() : indices.size();
  auto at = [&](std::size_t i) -> const Vertex& {
    return vertices[indices.empty() ? i : static_cast<std::size_t>(indices[i])];
  };
  for (std::size_t i = 0; i + 2 < count; i += 3)
    Fill(surface, CornerOf(at(i)), CornerOf(at(i + 1)), CornerOf(at(i + 2)));
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return true;
}

}  // namespace bs
