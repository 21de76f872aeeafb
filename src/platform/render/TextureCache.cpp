#include "platform/render/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/render/Sprite.h"

namespace bs {

TextureCache::TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}

TextureCache::~TextureCache() { Clear(); }

void TextureCache::Clear() {
  for (auto& [sprite, entries] : textures_)
    for (Entry& e : entries)
      if (e.texture) SDL_DestroyTexture(e.texture);
  textures_.clear();
  if (dot_) SDL_DestroyTexture(dot_);
  dot_ = nullptr;
}

int TextureCache::Bucket(float drawnPixels) {
  constexpr int kMin = 8, kMax = 2048;
  int n = static_cast<int>(std::ceil(std::clamp(drawnPixels, 1.0f, static_cast<float>(kMax))));
  if (n <= kMin) return kMin;
  // Four steps per doubling: at most a quarter larger than needed.
  int high = 1;
  while (high * 2 < n) high *= 2;
  int step = std::max(1, high / 4);
  return std::min(kMax, (n + step - 1) / step * step);
}

SDL_Texture* TextureCache::ForSprite(const Sprite& sprite, float drawnPixels) {
  int bucket = sprite.isVector() ? Bucket(drawnPixels) : 0;  // bitmaps have one size
  auto& entries = textures_[&sprite];
  for (const Entry& e : entries)
    if (e.bucket == bucket) return e.texture;

  const std::string& bytes = sprite.source();
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* surface = nullptr;
  if (sprite.isVector()) {
    Vec2 px = sprite.pixelSize();
    bool wide = px.x >= px.y;
    surface = IMG_LoadSizedSVG_RW(rw, wide ? bucket : 0, wide ? 0 : bucket);
    SDL_RWclose(rw);
  } else {
    surface = IMG_Load_RW(rw, 1);
  }
  SDL_Texture* texture = nullptr;
  if (surface) {
    texture = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
  }
  if (texture) {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    ++rasterCount_;
  } else {
    Log::Error("sprite '" + sprite.path() + "': cannot make a texture (" + SDL_GetError() + ")");
  }
  entries.push_back({bucket, texture});  // a failure is remembered too
  return texture;
}

SDL_Texture* TextureCache::Dot() {
  if (dot_) return dot_;
  constexpr int kSize = 32;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  auto* pixels = static_cast<Uint32*>(s->pixels);
  const float r = kSize * 0.5f;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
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
