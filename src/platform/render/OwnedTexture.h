#pragma once

#include <cstdint>

struct SDL_Texture;
struct SDL_Surface;

namespace bs {

// A texture made at run time (a text label's), freed with its owner. SDL
// frees every texture with its renderer, so one that outlives the painter
// that made it is simply forgotten instead of freed twice.
class OwnedTexture {
 public:
  OwnedTexture() = default;
  ~OwnedTexture() { Reset(); }
  OwnedTexture(OwnedTexture&& o) noexcept { *this = static_cast<OwnedTexture&&>(o); }
  OwnedTexture& operator=(OwnedTexture&& o) noexcept;
  OwnedTexture(const OwnedTexture&) = delete;
  OwnedTexture& operator=(const OwnedTexture&) = delete;

  // Uploads the surface to the current painter's renderer (the surface stays the caller's).
  static OwnedTexture FromSurface(SDL_Surface* surface);

  SDL_Texture* get() const;
  int width() const { return width_; }
  int height() const { return height_; }
  void Reset();

 private:
  SDL_Texture* texture_ = nullptr;
  std::uint64_t painterId_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace bs
