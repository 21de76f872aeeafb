#include "platform/render/TriangleFill.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>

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
  const float inverseArea = 1.0f / area;
  const bool uniform = std::equal(a.c, a.c + 4, b.c) && std::equal(a.c, a.c + 4, c.c);
  const SDL_PixelFormat& f = *s->format;
  const Uint32 shifts[3] = {f.Rshift, f.Gshift, f.Bshift};
  const Uint32 keep = ~(f.Rmask | f.Gmask | f.Bmask);
  for (int y = y0; y <= y1; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    const float py = static_cast<float>(y) + 0.5f;
    // Along a row each edge test is linear in x: narrow the row to where all
    // three can hold (a pixel more each side for rounding), then test each pixel.
    float lo = static_cast<float>(x0), hi = static_cast<float>(x1);
    bool empty = false;
    auto narrow = [&](const Corner& p, const Corner& q) {
      const float k = -(q.y - p.y), m = (q.x - p.x) * (py - p.y) + (q.y - p.y) * p.x;  // w = k * px + m
      if (k > 0)
        lo = std::max(lo, std::floor(-m / k - 0.5f) - 1);
      else if (k < 0)
        hi = std::min(hi, std::ceil(-m / k - 0.5f) + 1);
      else if (m < 0)
        empty = true;
    };
    narrow(b, c);
    narrow(c, a);
    narrow(a, b);
    if (empty || lo > hi) continue;
    // A row of a triangle is one run of pixels: find its ends, then fill it.
    auto inside = [&](int x) {
      const float px = static_cast<float>(x) + 0.5f;
      const float wa = Edge(b, c, px, py), wb = Edge(c, a, px, py), wc = Edge(a, b, px, py);
      if (wa < 0 || wb < 0 || wc < 0) return false;
      return !((wa == 0 && !tlA) || (wb == 0 && !tlB) || (wc == 0 && !tlC));
    };
    int from = static_cast<int>(lo), to = static_cast<int>(hi);
    while (from <= to && !inside(from)) ++from;
    while (to >= from && !inside(to)) --to;
    for (int x = from; x <= to; ++x) {
      float col[4];
      if (uniform) {
        for (int i = 0; i < 4; ++i) col[i] = a.c[i];
      } else {
        const float px = static_cast<float>(x) + 0.5f;
        const float la = Edge(b, c, px, py) * inverseArea, lb = Edge(c, a, px, py) * inverseArea;
        const float lc = 1 - la - lb;
        for (int i = 0; i < 4; ++i) col[i] = a.c[i] * la + b.c[i] * lb + c.c[i] * lc;
      }
      const auto alpha = static_cast<Uint32>(std::clamp(col[3], 0.0f, 255.0f) + 0.5f);
      if (alpha == 0) continue;
      const Uint32 d = row[x];
      Uint32 out = d & keep;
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

// One colour blended over pixels whose channels sit in bytes 0, 1 and 2:
// the outer two are blended together in one multiply. Rounds exactly as
// (x + 127) / 255 does for every x a blend can make.
struct PackedBlend {
  Uint32 inverse, source02, source1;
  static std::optional<PackedBlend> For(const SDL_PixelFormat& f, const Uint32 (&rgb)[3], Uint32 alpha) {
    Uint32 lanes[3] = {};  // premultiplied source by byte
    const Uint32 shifts[3] = {f.Rshift, f.Gshift, f.Bshift};
    bool used[3] = {};
    for (int i = 0; i < 3; ++i) {
      if (shifts[i] % 8 != 0 || shifts[i] > 16 || used[shifts[i] / 8]) return std::nullopt;
      used[shifts[i] / 8] = true;
      lanes[shifts[i] / 8] = rgb[i] * alpha;
    }
    return PackedBlend{255 - alpha, (lanes[2] << 16 | lanes[0]) + 0x00800080u, lanes[1] + 0x80u};
  }
  Uint32 operator()(Uint32 d) const {
    const Uint32 t02 = (d & 0x00FF00FFu) * inverse + source02;
    const Uint32 t1 = ((d >> 8) & 0xFFu) * inverse + source1;
    return (d & 0xFF000000u) | (((t02 + ((t02 >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu) |
           ((((t1 + (t1 >> 8)) >> 8) & 0xFFu) << 8);
  }
};

// An upright rectangle of one colour, pixel centres inside [x0, x1) x [y0, y1).
void BlendRect(SDL_Surface* s, float fx0, float fy0, float fx1, float fy1, const Vertex& v) {
  const int x0 = std::max(0, static_cast<int>(std::ceil(fx0 - 0.5f)));
  const int x1 = std::min(s->w, static_cast<int>(std::ceil(fx1 - 0.5f)));
  const int y0 = std::max(0, static_cast<int>(std::ceil(fy0 - 0.5f)));
  const int y1 = std::min(s->h, static_cast<int>(std::ceil(fy1 - 0.5f)));
  if (v.a == 0 || x0 >= x1 || y0 >= y1) return;
  const SDL_PixelFormat& f = *s->format;
  const Uint32 alpha = v.a, rgb[3] = {v.r, v.g, v.b};
  // Large panels (a dimmed screen at phone size) are most of a frame's fill.
  if (const auto blend = PackedBlend::For(f, rgb, alpha); blend && f.BytesPerPixel == 4 && f.Amask == 0) {
    for (int y = y0; y < y1; ++y) {
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
      for (int x = x0; x < x1; ++x) row[x] = (*blend)(row[x]);
    }
    return;
  }
  const Uint32 shifts[3] = {f.Rshift, f.Gshift, f.Bshift};
  const Uint32 keep = ~(f.Rmask | f.Gmask | f.Bmask);
  const Uint32 src[3] = {v.r * alpha, v.g * alpha, v.b * alpha};
  for (int y = y0; y < y1; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = x0; x < x1; ++x) {
      const Uint32 d = row[x];
      Uint32 out = d & keep;
      for (int i = 0; i < 3; ++i)
        out |= ((src[i] + ((d >> shifts[i]) & 0xFF) * (255 - alpha) + 127) / 255) << shifts[i];
      row[x] = out;
    }
  }
}

// Corners 0..3 of a quad of one colour whose sides run along the axes.
bool UprightQuad(std::span<const Vertex> v, std::span<const int> indices) {
  static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
  if (v.size() != 4 || indices.size() != 6 || !std::equal(indices.begin(), indices.end(), kQuad)) return false;
  for (const Vertex& x : v.subspan(1))
    if (x.r != v[0].r || x.g != v[0].g || x.b != v[0].b || x.a != v[0].a) return false;
  const bool across = v[0].position.y == v[1].position.y && v[1].position.x == v[2].position.x &&
                      v[2].position.y == v[3].position.y && v[3].position.x == v[0].position.x;
  const bool down = v[0].position.x == v[1].position.x && v[1].position.y == v[2].position.y &&
                    v[2].position.x == v[3].position.x && v[3].position.y == v[0].position.y;
  return across || down;
}

}  // namespace

bool FillTriangles(SDL_Surface* surface, std::span<const Vertex> vertices, std::span<const int> indices) {
  if (!surface || surface->format->BytesPerPixel != 4 || surface->format->Amask != 0) return false;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
  if (UprightQuad(vertices, indices)) {
    const auto [left, right] = std::minmax({vertices[0].position.x, vertices[2].position.x});
    const auto [top, bottom] = std::minmax({vertices[0].position.y, vertices[2].position.y});
    BlendRect(surface, left, top, right, bottom, vertices[0]);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return true;
  }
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
