#include "platform/render/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/render/ImageSize.h"
#include "platform/render/Sprite.h"

namespace bs {
namespace {
constexpr int kMaxRaster = 2048;
constexpr int kGpuDot = 64;

int Pixels(float v) { return std::clamp(static_cast<int>(std::lround(v)), 1, kMaxRaster); }

// Swaps left and right in place.
void MirrorRows(SDL_Surface* s) {
  if (SDL_LockSurface(s) != 0) return;
  const int bpp = s->format->BytesPerPixel;
  for (int y = 0; y < s->h; ++y) {
    auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
    for (int l = 0, r = s->w - 1; l < r; ++l, --r) std::swap_ranges(row + l * bpp, row + (l + 1) * bpp, row + r * bpp);
  }
  SDL_UnlockSurface(s);
}
// While it lives, draws land on `onto` and `texture` is copied with its
// pixels as they are (alpha and all: no tint, no blending); afterwards both
// are as they were.
class CopyingOnto {
 public:
  CopyingOnto(SDL_Renderer* renderer, SDL_Texture* texture, SDL_Texture* onto)
      : renderer_(renderer), texture_(texture), target_(SDL_GetRenderTarget(renderer)) {
    SDL_SetRenderTarget(renderer_, onto);
    SDL_GetTextureColorMod(texture_, &r_, &g_, &b_);
    SDL_GetTextureAlphaMod(texture_, &a_);
    SDL_SetTextureColorMod(texture_, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture_, 255);
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
  }
  ~CopyingOnto() {
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(texture_, r_, g_, b_);
    SDL_SetTextureAlphaMod(texture_, a_);
    SDL_SetRenderTarget(renderer_, target_);
  }
  CopyingOnto(const CopyingOnto&) = delete;
  CopyingOnto& operator=(const CopyingOnto&) = delete;

 private:
  SDL_Renderer* renderer_;
  SDL_Texture* texture_;
  SDL_Texture* target_;
  Uint8 r_ = 255, g_ = 255, b_ = 255, a_ = 255;
};

}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {
  SDL_RendererInfo info;
  software_ = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

TextureCache::~TextureCache() { Clear(); }

void TextureCache::Destroy(SDL_Texture* texture) {
  if (!texture) return;
  if (auto it = turned_.find(texture); it != turned_.end()) {
    for (Turn& t : it->second) Destroy(t.turned.texture);
    turned_.erase(it);
  }
  if (auto it = tints_.find(texture); it != tints_.end()) {
    for (SDL_Texture* twin : it->second.twins)
      if (twin) SDL_DestroyTexture(twin);
    tints_.erase(it);
  }
  SDL_DestroyTexture(texture);
}

void TextureCache::Clear() {
  for (auto& [sprite, textures] : textures_)
    for (Entry& e : textures.entries) Destroy(e.texture);
  textures_.clear();
  for (auto& [texture, turns] : turned_)
    for (Turn& t : turns)
      if (t.turned.texture) SDL_DestroyTexture(t.turned.texture);
  turned_.clear();
  for (auto& [texture, tints] : tints_)
    for (SDL_Texture* twin : tints.twins)
      if (twin) SDL_DestroyTexture(twin);
  tints_.clear();
  if (dot_) SDL_DestroyTexture(dot_);
  dot_ = nullptr;
}

int TextureCache::Bucket(float drawnPixels) {
  constexpr int kMin = 8;
  int n = Pixels(drawnPixels);
  if (n <= kMin) return kMin;
  // Four steps per doubling: at most a quarter larger than needed.
  int high = 1;
  while (high * 2 < n) high *= 2;
  int step = std::max(1, high / 4);
  return std::min(kMaxRaster, (n + step - 1) / step * step);
}

SDL_Texture* TextureCache::ForSprite(const Sprite& sprite, Vec2 drawn, bool mirrored) {
  SpriteTextures& textures = textures_[&sprite];
  auto find = [&](int w, int h) -> Entry* {
    for (Entry& e : textures.entries)
      if (e.w == w && e.h == h && e.mirrored == mirrored) {
        e.used = frame_;
        return &e;
      }
    return nullptr;
  };
  int w = 0, h = 0;  // 0 is "keep the aspect" for the rasteriser
  bool buckets = !software_;
  if (!sprite.isVector()) {
    w = h = -1;  // one texture for a bitmap
    buckets = false;
  } else if (software_) {
    w = Pixels(drawn.x);
    h = Pixels(drawn.y);
    if (Entry* e = find(w, h)) return e->texture;
    // A new size: one more frame in a row of them makes a scaling sprite.
    if (textures.lastMiss != frame_) {
      textures.missesInARow = textures.lastMiss + 1 == frame_ ? textures.missesInARow + 1 : 1;
      textures.lastMiss = frame_;
      if (textures.missesInARow >= kScalingFrames) textures.scaling = true;
    }
    buckets = textures.scaling;
  }
  if (buckets) {
    w = h = 0;
    if (sprite.pixelSize().x >= sprite.pixelSize().y)
      w = Bucket(drawn.x);
    else
      h = Bucket(drawn.y);
  }
  if (Entry* e = find(w, h)) return e->texture;
  // Every size drawn lately stays (ten beams of ten lengths); the ones not
  // drawn for long go.
  std::erase_if(textures.entries, [this](const Entry& e) {
    bool stale = frame_ - e.used > kKeepFrames;
    if (stale) Destroy(e.texture);
    return stale;
  });
  SDL_Texture* texture = Rasterise(sprite, w, h, mirrored);
  textures.entries.push_back({w, h, mirrored, texture, frame_});  // a failure is remembered too
  return texture;
}

TextureCache::TurnedTexture TextureCache::Turned(SDL_Texture* texture, int w, int h, double degrees, bool mirrored) {
  if (!texture || w < 1 || h < 1 || !tints_.contains(texture)) return {};
  const int whole = static_cast<int>(std::lround(std::remainder(degrees, 360.0)));
  auto& turns = turned_[texture];
  for (Turn& t : turns)
    if (t.degrees == whole && t.mirrored == mirrored) {
      t.used = frame_;
      return t.turned;
    }
  std::erase_if(turns, [this](const Turn& t) {
    bool stale = frame_ - t.used > kKeepFrames;
    if (stale) Destroy(t.turned.texture);
    return stale;
  });
  // The turned box, grown evenly on both sides so that the centre stays on a whole pixel.
  const double rad = whole * kDeg2Rad, c = std::fabs(std::cos(rad)), s = std::fabs(std::sin(rad));
  auto grown = [](int side, double box) { return side + 2 * static_cast<int>(std::ceil((box - side) / 2 + 0.5)); };
  TurnedTexture turned;
  turned.w = grown(w, w * c + h * s);
  turned.h = grown(h, w * s + h * c);
  turned.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, turned.w, turned.h);
  if (turned.texture) {
    {
      // The renderer's own turn, once, copied as it is onto a clear texture.
      const CopyingOnto copying(renderer_, texture, turned.texture);
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
      SDL_RenderClear(renderer_);
      const SDL_FRect dst{static_cast<float>((turned.w - w) / 2), static_cast<float>((turned.h - h) / 2),
                          static_cast<float>(w), static_cast<float>(h)};
      SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, whole, nullptr,
                        mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    }
    SDL_SetTextureBlendMode(turned.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(turned.texture, software_ ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    Own(turned.texture);
  }
  turns.push_back({whole, mirrored, turned, frame_});  // a failure is remembered too
  return turned;
}

SDL_Texture* TextureCache::Rasterise(const Sprite& sprite, int w, int h, bool mirrored) {
  const std::string& bytes = sprite.source();
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* surface = nullptr;
  if (sprite.isVector()) {
    // Drawn huge (a scale far past the screen), it is scaled up from the
    // largest raster instead of taking memory without bound.
    if (const int side = std::max(w, h); side > ImageSize::kMaxSide) {
      // A side of 0 is worked out from the other: it stays 0.
      if (w > 0) w = std::max(1, static_cast<int>(static_cast<long long>(w) * ImageSize::kMaxSide / side));
      if (h > 0) h = std::max(1, static_cast<int>(static_cast<long long>(h) * ImageSize::kMaxSide / side));
    }
    surface = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
  } else {
    surface = IMG_Load_RW(rw, 1);
  }
  if (surface && mirrored) MirrorRows(surface);
  SDL_Texture* texture = nullptr;
  if (surface) {
    texture = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
  }
  if (!texture) {
    Log::Error("sprite '" + sprite.path() + "': cannot make a texture (" + SDL_GetError() + ")");
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, software_ ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  Own(texture);
  ++rasterCount_;
  return texture;
}

SDL_Texture* TextureCache::ForTint(SDL_Texture* texture, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                   std::uint8_t a) {
  auto it = tints_.find(texture);
  if (it == tints_.end()) return texture;
  const int kind = (r != 255 || g != 255 || b != 255 ? 1 : 0) | (a != 255 ? 2 : 0);
  Tints& tints = it->second;
  if (tints.first < 0) tints.first = kind;
  if (kind == tints.first) return texture;
  SDL_Texture*& twin = tints.twins[kind];
  if (twin) return twin;
  int w = 0, h = 0;
  if (SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0) return texture;
  twin = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!twin) return texture;
  {
    // The same pixels, copied as they are.
    const CopyingOnto copying(renderer_, texture, twin);
    SDL_RenderCopy(renderer_, texture, nullptr, nullptr);
  }
  SDL_SetTextureBlendMode(twin, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(twin, software_ ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  return twin;
}

int TextureCache::turnedCount() const {
  int n = 0;
  for (const auto& [texture, turns] : turned_) n += static_cast<int>(turns.size());
  return n;
}

SDL_Texture* TextureCache::Dot() {
  if (dot_) return dot_;
  const int size = kGpuDot;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  auto* pixels = static_cast<Uint32*>(s->pixels);
  const float r = static_cast<float>(size) * 0.5f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      float d = std::hypot(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r) / r;
      float alpha = std::clamp((1.0f - d) * 3.0f, 0.0f, 1.0f);  // solid middle, soft rim
      auto a = static_cast<Uint32>(alpha * 255.0f);
      pixels[y * (s->pitch / 4) + x] = (a << 24) | 0x00FFFFFFu;
    }
  }
  dot_ = SDL_CreateTextureFromSurface(renderer_, s);
  SDL_FreeSurface(s);
  if (dot_) SDL_SetTextureBlendMode(dot_, SDL_BLENDMODE_BLEND);
  return dot_;
}

}  // namespace bs
