#pragma once

#include <cstdint>
#include <unordered_map>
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
// - with the software renderer, at the exact pixel size, because its
//   unscaled copies are several times faster than scaled ones; a size not
//   drawn for a while (one a scale tween passed through) is dropped.
// A bitmap sprite has one texture at its own size.
class TextureCache {
 public:
  explicit TextureCache(SDL_Renderer* renderer);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The texture to draw `sprite` with when it covers `drawn` pixels (width,
  // height), mirrored left to right if asked. Null when it cannot be made
  // (said once).
  SDL_Texture* ForSprite(const Sprite& sprite, Vec2 drawn, bool mirrored = false);
  // A white disc with a soft edge, for particles on a GPU.
  SDL_Texture* Dot();

  bool exactSizes() const { return software_; }
  // The raster size used for a sprite whose longer side is drawn this many pixels (GPU).
  static int Bucket(float drawnPixels);
  // How many rasterisations were made so far (tests).
  int rasterCount() const { return rasterCount_; }
  void Clear();

  // Marks the start of a frame: sizes are aged in frames.
  void BeginFrame() { ++frame_; }
  static constexpr int kKeepFrames = 120;  // software: frames an unused size is kept

 private:
  struct Entry {
    int w, h;
    bool mirrored;
    SDL_Texture* texture;
    std::uint64_t used;
  };
  SDL_Texture* Rasterise(const Sprite& sprite, int w, int h, bool mirrored);

  SDL_Renderer* renderer_;
  bool software_ = false;
  std::unordered_map<const Sprite*, std::vector<Entry>> textures_;
  SDL_Texture* dot_ = nullptr;
  std::uint64_t frame_ = 0;
  int rasterCount_ = 0;
};

}  // namespace bs
