#pragma once

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/Math.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace bs {

class Sprite;

// The renderer's textures of sprites. A vector sprite is rasterised at the
// size it is drawn, so it stays sharp however it is scaled:
// - with a GPU renderer, once per size bucket (a few per doubling of size),
//   which the GPU then scales smoothly;
// - with the software renderer, at the exact pixel size, in the frame's
//   pixel layout, with the tint in its pixels, because its plain copies are
//   several times faster than scaled, converted or tinted ones. (The
//   rasteriser keeps an SVG's shape: a sprite drawn at another shape is
//   stretched once, here.) A sprite that is drawn at a new size or tint
//   frame after frame (an explosion growing, a panel fading in) takes the
//   GPU's size buckets and the renderer's tint meanwhile, and its exact copy
//   once it has held still for a few frames. A copy not drawn for a while is
//   dropped.
// A bitmap sprite has one texture at its own size.
//
// The software renderer turns a sprite through a temporary surface on every
// copy; the cache keeps turned copies of each texture instead, a degree
// apart.
class TextureCache {
 public:
  explicit TextureCache(SDL_Renderer* renderer);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // A tint as 0xRRGGBBAA; white (no tint) is kNoTint.
  static constexpr std::uint32_t kNoTint = 0xFFFFFFFFu;
  static std::uint32_t PackTint(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    return (std::uint32_t{r} << 24) | (std::uint32_t{g} << 16) | (std::uint32_t{b} << 8) | a;
  }
  struct SpriteTexture {
    SDL_Texture* texture = nullptr;
    bool tinted = false;  // the tint is in its pixels: copy it untinted
  };
  // The texture to draw `sprite` with when it covers `drawn` pixels (width,
  // height), mirrored left to right if asked, tinted by `tint`. Null when it
  // cannot be made (said once).
  SpriteTexture ForSprite(const Sprite& sprite, Vec2 drawn, bool mirrored, std::uint32_t tint);
  SDL_Texture* ForSprite(const Sprite& sprite, Vec2 drawn, bool mirrored = false) {
    return ForSprite(sprite, drawn, mirrored, kNoTint).texture;
  }
  // A texture of this cache that covers everything beneath it (no pixel
  // lets anything through): its pixels, in the frame's layout (locked, they
  // are the texture's own), may be copied straight into the frame.
  bool opaque(SDL_Texture* texture) const;
  // A white disc with a soft edge, for particles on a GPU.
  SDL_Texture* Dot();

  // `texture` (w x h pixels) turned clockwise by `degrees` to the nearest
  // degree and mirrored if asked, on a transparent texture of `size` pixels
  // (w and h grown evenly) with the same centre. Null when it cannot be made.
  struct TurnedTexture {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
  };
  // Only for textures of this cache (others may be freed and their address
  // reused): null for any other.
  TurnedTexture Turned(SDL_Texture* texture, int w, int h, double degrees, bool mirrored);

  // The texture to copy `texture` with when tinted by colour (r, g, b) and
  // alpha a, and stretched (`scaled`) or not. The software renderer re-plans
  // a texture's copies, allocating, whenever its tint starts or stops
  // changing colour or alpha, or its copies start or stop stretching: a
  // texture of this cache drawn two ways in a frame (a star and its dim
  // backdrop, a star at its size and one growing in) gets a twin for the
  // other way. Other textures are given back as they are.
  SDL_Texture* ForTint(SDL_Texture* texture, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a,
                       bool scaled = false);

  bool exactSizes() const { return software_; }
  // The raster size used for a sprite whose longer side is drawn this many pixels (GPU).
  static int Bucket(float drawnPixels);
  // How many rasterisations were made so far (tests).
  int rasterCount() const { return rasterCount_; }
  // How many turned copies are kept now (tests).
  int turnedCount() const;
  void Clear();

  // Marks the start of a frame: sizes are aged in frames.
  void BeginFrame() { ++frame_; }
  static constexpr int kKeepFrames = 3600;  // software: frames an unused size is kept
  static constexpr int kScalingFrames = 3;  // frames in a row with a new size that mark a sprite as scaling

 private:
  struct Entry {
    int w, h;
    bool mirrored;
    std::uint32_t tint;
    SDL_Texture* texture;
    std::uint64_t used;
  };
  // An exact copy asked for while the sprite is changing: made once it holds still.
  struct Waiting {
    int w, h;
    bool mirrored;
    std::uint32_t tint;
    std::uint64_t sizeSince, tintSince, seen;  // frames
  };
  struct SpriteTextures {
    std::vector<Entry> entries;
    std::vector<Waiting> waiting;
    std::uint64_t lastMiss = 0;  // the last frame a copy was not there
    int missesInARow = 0;        // frames
    bool scaling = false;        // new copies wait for the sprite to hold still
  };
  struct Turn {
    int degrees;
    bool mirrored;
    TurnedTexture turned;
    std::uint64_t used;
  };
  // Copy kinds: bit 0 changes colour, bit 1 alpha, bit 2 stretches.
  struct Tints {
    int first = -1;  // the kind the texture itself is drawn with
    SDL_Texture* twins[8] = {};
  };
  Entry* Find(SpriteTextures& textures, int w, int h, bool mirrored, std::uint32_t tint);
  SDL_Texture* Make(const Sprite& sprite, SpriteTextures& textures, int w, int h, bool mirrored, std::uint32_t tint);
  // The exact copy a changing sprite may take now, or false.
  bool Settled(SpriteTextures& textures, int w, int h, bool mirrored, std::uint32_t& tint);
  SDL_Texture* Rasterise(const Sprite& sprite, int w, int h, bool mirrored, std::uint32_t tint);
  // A software texture in the frame's layout whose pixels can be locked.
  SDL_Texture* Streaming(int w, int h);
  // A texture just made, set up and counted as this cache's.
  SDL_Texture* Adopt(SDL_Texture* texture, bool opaque);
  void Destroy(SDL_Texture* texture);
  void Own(SDL_Texture* texture) {
    if (texture) tints_[texture];
  }

  SDL_Renderer* renderer_;
  bool software_ = false;
  std::unordered_map<const Sprite*, SpriteTextures> textures_;
  std::unordered_map<SDL_Texture*, std::vector<Turn>> turned_;
  std::unordered_map<SDL_Texture*, Tints> tints_;  // every texture made here
  std::unordered_set<SDL_Texture*> opaque_;
  SDL_Texture* dot_ = nullptr;
  std::uint64_t frame_ = 0;
  int rasterCount_ = 0;
};

}  // namespace bs
