/*
 * Ties a texture to the id of the painter that made it, and uses or frees it only while that
 * painter is current.
 */
#include "platform/render/OwnedTexture.h"

#include <SDL.h>

#include "platform/render/Painter.h"

namespace bs {

OwnedTexture& OwnedTexture::operator=(OwnedTexture&& o) noexcept {
  if (this != &o) {
    // Frees the texture held so far before its pointer is overwritten.
    Reset();
    texture_ = o.texture_;
    painterId_ = o.painterId_;
    width_ = o.width_;
    height_ = o.height_;
    // Leaves the source empty, so its destructor doesn't free the texture now owned here.
    o.texture_ = nullptr;
    o.painterId_ = 0;
  }
  return *this;
}

// Any failure returns an empty object, whose get() is null.
OwnedTexture OwnedTexture::FromSurface(SDL_Surface* surface) {
  OwnedTexture t;
  Painter* painter = Painter::current();
  if (!painter || !surface) return t;
  t.texture_ = SDL_CreateTextureFromSurface(painter->sdl(), surface);
  if (!t.texture_) return t;
  SDL_SetTextureBlendMode(t.texture_, SDL_BLENDMODE_BLEND);
  t.painterId_ = painter->id();
  t.width_ = surface->w;
  t.height_ = surface->h;
  return t;
}

SDL_Texture* OwnedTexture::get() const {
  Painter* painter = Painter::current();
  return painter && painter->id() == painterId_ ? texture_ : nullptr;
}

void OwnedTexture::Reset() {
  if (SDL_Texture* t = get()) SDL_DestroyTexture(t);
  texture_ = nullptr;
  painterId_ = 0;
  width_ = height_ = 0;
}

}  // namespace bs
