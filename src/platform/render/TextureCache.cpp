/*
 * Turns sprites into SDL textures and keeps them until they go unused for long. A request goes
 * from ForSprite, which picks a size and decides whether the tint is baked in, through Find and
 * Make to Rasterise, which reads a stored raster or decodes the image, and Adopt registers the
 * result. Turned and ForTint then derive further copies, but only from textures registered in
 * tints_, so a texture has to come from here first. Ages are measured against frame_, so
 * BeginFrame has to run once a frame for unused copies to expire and for changing sprites to
 * settle. Returned pointers belong to the cache, and Destroy or Clear ends them.
 */
#include "platform/render/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/render/ImageSize.h"
#include "platform/render/RasterCache.h"
#include "platform/render/Sprite.h"

namespace bs {
namespace {
constexpr int kMaxRaster = 2048;
constexpr int kGpuDot = 64;

// At least 1, because a side of 0 means "keep the aspect" to the rasteriser: 0.3 drawn pixels give
// 1, and 5000 give 2048.
int Pixels(float v) { return std::clamp(static_cast<int>(std::lround(v)), 1, kMaxRaster); }

// Swaps left and right in place.
void MirrorRows(SDL_Surface* s) {
  if (SDL_LockSurface(s) != 0) return;
  const int bpp = s->format->BytesPerPixel;
  for (int y = 0; y < s->h; ++y) {
    auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
    // Whole pixels of bpp bytes are swapped, so the channel order inside a pixel survives. The
    // middle column of an odd width stays where it is.
    for (int l = 0, r = s->w - 1; l < r; ++l, --r) std::swap_ranges(row + l * bpp, row + (l + 1) * bpp, row + r * bpp);
  }
  SDL_UnlockSurface(s);
}
// `s` (4 bytes a pixel) stretched to w x h, each pixel taken from the
// nearest, as the renderer's scaled copies take them.
SDL_Surface* Stretched(SDL_Surface* s, int w, int h) {
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!out) return nullptr;
  // Steps are 16.16 fixed point, and sampling starts half a step in, at the pixel's centre.
  // Stretching 3 pixels to 6 gives a step of 0.5 and positions 0.25, 0.75, 1.25 and so on, so the
  // source pixels are 0, 0, 1, 1, 2, 2. The last position stays below the source's width.
  const Uint32 stepX = (static_cast<Uint32>(s->w) << 16) / static_cast<Uint32>(w);
  const Uint32 stepY = (static_cast<Uint32>(s->h) << 16) / static_cast<Uint32>(h);
  Uint32 y16 = stepY / 2;
  for (int y = 0; y < h; ++y, y16 += stepY) {
    const auto* from = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + (y16 >> 16) * s->pitch);
    auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
    Uint32 x16 = stepX / 2;
    for (int x = 0; x < w; ++x, x16 += stepX) to[x] = from[x16 >> 16];
  }
  return out;
}

// Multiplies every pixel of an ARGB8888 surface by the tint, rounding as
// the renderer's tinted copies do; true when every pixel is then opaque.
bool TintAndTellOpaque(SDL_Surface* s, std::uint32_t tint) {
  // The tint is unpacked as PackTint laid it out, red in the top byte, while the pixels have alpha
  // there. Products are divided by 255 and truncated: a channel of 200 under a tint of 128 becomes
  // 100.
  const Uint32 r = tint >> 24, g = (tint >> 16) & 0xFF, b = (tint >> 8) & 0xFF, a = tint & 0xFF;
  const bool tinted = tint != TextureCache::kNoTint;
  bool opaque = true;
  for (int y = 0; y < s->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      Uint32 p = row[x];
      if (tinted)
        p = ((p >> 24) * a / 255) << 24 | ((p >> 16 & 0xFF) * r / 255) << 16 | ((p >> 8 & 0xFF) * g / 255) << 8 |
            (p & 0xFF) * b / 255;
      // Checked after tinting, so one pixel with alpha 254 is enough to make the surface not
      // opaque. Untinted surfaces go through the loop too, for this answer.
      opaque = opaque && (p >> 24) == 0xFF;
      row[x] = p;
    }
  }
  return opaque;
}

// While it lives, draws land on `onto` and `texture` is copied with its
// pixels as they are (alpha and all: no tint, no blending); afterwards both
// are as they were.
class CopyingOnto {
 public:
  // The current target is read in the initialiser list, before the body replaces it; the other way
  // round the destructor would restore the wrong one.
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
    // The blend mode is set back to BLEND rather than saved, because every texture handed in here
    // was given BLEND when it was made.
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(texture_, r_, g_, b_);
    SDL_SetTextureAlphaMod(texture_, a_);
    SDL_SetRenderTarget(renderer_, target_);
  }
  // A copy would restore the same state a second time, possibly after something else had changed
  // it.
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
  // With no renderer, or when the query fails, software_ stays false and sprites take the size
  // bucket path.
  software_ = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

TextureCache::~TextureCache() { Clear(); }

// Frees a texture with everything derived from it. Turned copies have twins of their own, so they
// go through this method again; twins are in no table and are freed directly. The table entries
// have to go as well: SDL may give a later texture the same address, which would then inherit old
// turns, twins or opacity.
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
  opaque_.erase(texture);
  SDL_DestroyTexture(texture);
}

// Every pointer handed out before this call is dead afterwards. The sprites' scaling state goes
// with textures_, while frame_ and rasterCount_ carry on.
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
  opaque_.clear();
  if (dot_) SDL_DestroyTexture(dot_);
  dot_ = nullptr;
}

int TextureCache::Bucket(float drawnPixels) {
  constexpr int kMin = 8;
  // Worked through for 100 pixels: high stops at 64, the step is 16, and 100 rounds up to 112. For
  // 65 it gives 80, and 64 stays 64 because high stops at 32 there.
  int n = Pixels(drawnPixels);
  if (n <= kMin) return kMin;
  // Four steps per doubling: at most a quarter larger than needed.
  int high = 1;
  while (high * 2 < n) high *= 2;
  int step = std::max(1, high / 4);
  return std::min(kMaxRaster, (n + step - 1) / step * step);
}

TextureCache::Entry* TextureCache::Find(SpriteTextures& textures, int w, int h, bool mirrored, std::uint32_t tint) {
  for (Entry& e : textures.entries)
    if (e.w == w && e.h == h && e.mirrored == mirrored && e.tint == tint) {
      // Being found counts as being drawn, and this is what keeps a copy from going stale.
      e.used = frame_;
      return &e;
    }
  return nullptr;
}

SDL_Texture* TextureCache::Make(const Sprite& sprite, SpriteTextures& textures, int w, int h, bool mirrored,
                                std::uint32_t tint) {
  // A hit may hold a null texture from an earlier failure, which is returned without trying or
  // logging again.
  if (Entry* e = Find(textures, w, h, mirrored, tint)) return e->texture;
  // Every copy drawn lately stays (ten beams of ten lengths); the ones not
  // drawn for long go.
  std::erase_if(textures.entries, [this](const Entry& e) {
    // Checked only when this sprite needs a new copy. One last used in frame 100 is still kept in
    // frame 3700 and goes from 3701 on.
    bool stale = frame_ - e.used > kKeepFrames;
    if (stale) Destroy(e.texture);
    return stale;
  });
  SDL_Texture* texture = Rasterise(sprite, w, h, mirrored, tint);
  textures.entries.push_back({w, h, mirrored, tint, texture, frame_});  // a failure is remembered too
  return texture;
}

// `tint` goes in as the wanted tint and comes out as the one to bake; it means something to the
// caller only when the result is true. A size first asked for in frame 10, and again in each frame
// after, is granted in frame 13.
bool TextureCache::Settled(SpriteTextures& textures, int w, int h, bool mirrored, std::uint32_t& tint) {
  // A size not asked for in this frame or the last loses its place, so the wait has to be
  // unbroken.
  std::erase_if(textures.waiting, [this](const Waiting& k) { return k.seen + 1 < frame_; });
  auto it = std::find_if(textures.waiting.begin(), textures.waiting.end(),
                         [&](const Waiting& k) { return k.w == w && k.h == h && k.mirrored == mirrored; });
  if (it == textures.waiting.end()) {
    textures.waiting.push_back({w, h, mirrored, tint, frame_, frame_, frame_});
    return false;
  }
  // Tint is not part of the key. One size drawn in two tints each frame keeps restarting
  // tintSince, so both draws end up sharing the untinted exact copy.
  if (it->tint != tint) {
    it->tint = tint;
    it->tintSince = frame_;
  }
  it->seen = frame_;
  if (frame_ - it->tintSince >= kScalingFrames) return true;
  tint = kNoTint;  // the renderer tints it meanwhile
  return frame_ - it->sizeSince >= kScalingFrames;
}

TextureCache::SpriteTexture TextureCache::ForSprite(const Sprite& sprite, Vec2 drawn, bool mirrored,
                                                    std::uint32_t tint) {
  SpriteTextures& textures = textures_[&sprite];
  // The size -1 x -1 is the key for "its own size": Rasterise neither stretches such an image nor
  // looks for a stored raster.
  if (!sprite.isVector()) return {Make(sprite, textures, -1, -1, mirrored, kNoTint), false};  // its own size
  if (software_) {
    const int w = Pixels(drawn.x), h = Pixels(drawn.y);
    if (Entry* e = Find(textures, w, h, mirrored, tint)) return {e->texture, tint != kNoTint};
    // A new copy: one more frame in a row of them marks a changing sprite.
    if (textures.lastMiss != frame_) {
      // Several misses in one frame count once. Misses in frames 5, 6 and 7 make 1, 2, 3 and set
      // `scaling`; a gap starts again at 1. Once set, `scaling` stays until Clear.
      textures.missesInARow = textures.lastMiss + 1 == frame_ ? textures.missesInARow + 1 : 1;
      textures.lastMiss = frame_;
      if (textures.missesInARow >= kScalingFrames) textures.scaling = true;
    }
    std::uint32_t settled = tint;
    if (!textures.scaling || Settled(textures, w, h, mirrored, settled))
      return {Make(sprite, textures, w, h, mirrored, settled), settled != kNoTint};
    // Still changing: an exact untinted copy that already exists is preferred, otherwise the
    // bucket below serves.
    if (Entry* e = Find(textures, w, h, mirrored, kNoTint)) return {e->texture, false};
  }
  // A size bucket (0 is "keep the aspect" for the rasteriser), scaled and
  // tinted as it is drawn.
  int w = 0, h = 0;
  // Only the longer side is bucketed. A 200 x 100 sprite drawn 90 wide asks for a width of 96,
  // with the height left at 0.
  if (sprite.pixelSize().x >= sprite.pixelSize().y)
    w = Bucket(drawn.x);
  else
    h = Bucket(drawn.y);
  return {Make(sprite, textures, w, h, mirrored, kNoTint), false};
}

TextureCache::TurnedTexture TextureCache::Turned(SDL_Texture* texture, int w, int h, double degrees, bool mirrored) {
  if (!texture || w < 1 || h < 1 || !tints_.contains(texture)) return {};
  // Equal angles share one key between -180 and 180: 350 becomes -10, and 359.7 becomes 0.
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
  // The growth is even and may be negative. A 10 x 4 texture turned by 90 degrees needs a 4 x 10
  // box and gets 6 x 12, which leaves a clear margin round the turned edges.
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
      // Both differences are even, so the halves are exact. An offset can be negative, since this
      // is the place before the turn about the centre.
      const SDL_FRect dst{static_cast<float>((turned.w - w) / 2), static_cast<float>((turned.h - h) / 2),
                          static_cast<float>(w), static_cast<float>(h)};
      SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, whole, nullptr,
                        mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    }
    SDL_SetTextureBlendMode(turned.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(turned.texture, software_ ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    // Registered like any other texture, so that ForTint can give the turned copy twins too.
    Own(turned.texture);
  }
  turns.push_back({whole, mirrored, turned, frame_});  // a failure is remembered too
  return turned;
}

SDL_Texture* TextureCache::Rasterise(const Sprite& sprite, int w, int h, bool mirrored, std::uint32_t tint) {
  // Only opaque rasters are kept, so one read back is one.
  const bool keep = software_ && sprite.isVector() && w > 0 && h > 0 && RasterCache::Wanted(w, h);
  // The key is built from the size asked for, before the limit below may reduce w and h.
  const std::uint64_t key = keep ? RasterCache::Key(sprite.source(), w, h, mirrored, tint) : 0;
  if (keep)
    if (SDL_Texture* texture = Streaming(w, h)) {
      void* pixels = nullptr;
      int pitch = 0;
      bool read = SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0;
      read = read && RasterCache::Read(key, w, h, pixels, pitch);
      SDL_UnlockTexture(texture);
      // A stored raster has its tint and mirroring in its pixels already, so it skips all the
      // steps below.
      if (read) return Adopt(texture, true);
      SDL_DestroyTexture(texture);
    }
  const std::string& bytes = sprite.source();
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* surface = nullptr;
  if (sprite.isVector()) {
    // Drawn huge (a scale far past the screen), it is scaled up from the
    // largest raster instead of taking memory without bound.
    if (const int side = std::max(w, h); side > ImageSize::kMaxSide) {
      // A side of 0 is worked out from the other: it stays 0.
      if (w > 0) w = std::max(1, static_cast<int>(static_cast<long long>(w) * ImageSize::kMaxSide / side));
      // The product is taken in long long so that it cannot overflow an int, and a very thin side
      // stays at least 1, as 0 would change its meaning.
      if (h > 0) h = std::max(1, static_cast<int>(static_cast<long long>(h) * ImageSize::kMaxSide / side));
    }
    surface = IMG_LoadSizedSVG_RW(rw, w, h);
    // The sized SVG loader leaves the stream open, whereas the 1 passed to IMG_Load_RW below makes
    // that call close it.
    SDL_RWclose(rw);
  } else {
    surface = IMG_Load_RW(rw, 1);
  }
  if (surface && software_ && surface->format->format == SDL_PIXELFORMAT_ABGR8888) {
    // The frame's own layout (copies of any other convert every pixel),
    // in place: red and blue swap. Only the pixels are read from here on.
    for (int y = 0; y < surface->h; ++y) {
      // For example 0xFF112233 becomes 0xFF332211: alpha and green stay in place.
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
      for (int x = 0; x < surface->w; ++x)
        row[x] = (row[x] & 0xFF00FF00u) | (row[x] >> 16 & 0xFFu) | (row[x] & 0xFFu) << 16;
    }
  } else if (surface && software_ && surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    surface = argb;
  }
  if (surface && mirrored) MirrorRows(surface);
  // The rasteriser keeps the SVG's shape, so its result can miss the asked size on one side.
  // Buckets and bitmaps have a side of 0 or -1 and are left alone.
  if (surface && software_ && w > 0 && h > 0 && (surface->w != w || surface->h != h)) {
    SDL_Surface* stretched = Stretched(surface, w, h);
    SDL_FreeSurface(surface);
    surface = stretched;
  }
  SDL_Texture* texture = nullptr;
  bool opaque = false;
  if (surface && software_) {
    // Has to come after mirroring and stretching and before the upload and the store, which both
    // take the finished pixels.
    opaque = TintAndTellOpaque(surface, tint);
    texture = Streaming(surface->w, surface->h);
    if (texture && SDL_UpdateTexture(texture, nullptr, surface->pixels, surface->pitch) != 0) {
      SDL_DestroyTexture(texture);
      texture = nullptr;
    }
    if (texture && opaque && keep && surface->w == w && surface->h == h)
      RasterCache::Write(key, w, h, surface->pixels, surface->pitch);
  } else if (surface) {
    texture = SDL_CreateTextureFromSurface(renderer_, surface);
  }
  if (surface) SDL_FreeSurface(surface);
  // Failures of decoding, converting, stretching and uploading all arrive here with no texture;
  // Make remembers the null, so the line is logged once for that copy.
  if (!texture) {
    Log::Error("sprite '" + sprite.path() + "': cannot make a texture (" + SDL_GetError() + ")");
    return nullptr;
  }
  return Adopt(texture, opaque);
}

SDL_Texture* TextureCache::Streaming(int w, int h) {
  // Streaming, so that an opaque one's pixels can be copied into the frame as they are.
  return SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
}

SDL_Texture* TextureCache::Adopt(SDL_Texture* texture, bool opaque) {
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  // Software copies are exact or stretched by nearest pixel, while a GPU smooths the bucket's
  // raster to the drawn size.
  SDL_SetTextureScaleMode(texture, software_ ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  Own(texture);
  if (opaque) opaque_.insert(texture);
  ++rasterCount_;
  return texture;
}

bool TextureCache::opaque(SDL_Texture* texture) const { return opaque_.contains(texture); }

SDL_Texture* TextureCache::ForTint(SDL_Texture* texture, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a,
                                   bool scaled) {
  auto it = tints_.find(texture);
  if (it == tints_.end()) return texture;
  // Colour unchanged, alpha 128 and stretched gives 0 + 2 + 4 = kind 6.
  const int kind = (r != 255 || g != 255 || b != 255 ? 1 : 0) | (a != 255 ? 2 : 0) | (scaled ? 4 : 0);
  Tints& tints = it->second;
  // The first kind asked for claims the texture itself, so its own slot in `twins` stays empty and
  // a texture drawn one way costs no second copy.
  if (tints.first < 0) tints.first = kind;
  if (kind == tints.first) return texture;
  SDL_Texture*& twin = tints.twins[kind];
  if (twin) return twin;
  int w = 0, h = 0;
  if (SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0) return texture;
  twin = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  // The original shows the same picture, only more slowly. This failure is not remembered, so the
  // next call tries again.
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
  // Turns that failed are counted as well, since they are kept with a null texture.
  for (const auto& [texture, turns] : turned_) n += static_cast<int>(turns.size());
  return n;
}

// Made on first use and kept until Clear. It is not registered in tints_, so Turned refuses it and
// ForTint gives it back as it is.
SDL_Texture* TextureCache::Dot() {
  if (dot_) return dot_;
  const int size = kGpuDot;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  auto* pixels = static_cast<Uint32*>(s->pixels);
  const float r = static_cast<float>(size) * 0.5f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Distance from the centre to the pixel's own centre, as a fraction of the radius. Up to two
      // thirds out alpha is full; at 0.9 it is about 0.3, stored as 76.
      float d = std::hypot(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r) / r;
      float alpha = std::clamp((1.0f - d) * 3.0f, 0.0f, 1.0f);  // solid middle, soft rim
      auto a = static_cast<Uint32>(alpha * 255.0f);
      // The pitch is in bytes, hence the division by 4. Clear pixels stay white too, so smoothing
      // at the rim mixes in no dark colour.
      pixels[y * (s->pitch / 4) + x] = (a << 24) | 0x00FFFFFFu;
    }
  }
  dot_ = SDL_CreateTextureFromSurface(renderer_, s);
  SDL_FreeSurface(s);
  if (dot_) SDL_SetTextureBlendMode(dot_, SDL_BLENDMODE_BLEND);
  return dot_;
}

}  // namespace bs
