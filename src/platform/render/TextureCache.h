#pragma once

#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace bs {

class Sprite;

// The renderer's textures of sprites. A vector sprite is rasterised once per
// size bucket it is drawn at (a few buckets per doubling of size), so it stays
// sharp when scaled up and costs nothing when drawn again at a similar size.
class TextureCache {
 public:
  explicit TextureCache(SDL_Renderer* renderer);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The texture to draw `sprite` with when its longer side covers `drawnPixels`.
  // Null when it cannot be made (said once).
  SDL_Texture* ForSprite(const Sprite& sprite, float drawnPixels);
  // A white disc with a soft edge, for particles and round dots.
  SDL_Texture* Dot();

  // The raster size used for a sprite drawn at this many pixels.
  static int Bucket(float drawnPixels);
  // How many rasterisations were made so far (for tests).
  int rasterCount() const { return rasterCount_; }
  void Clear();

 private:
  struct Entry {
    int bucket;
    SDL_Texture* texture;
  };
  SDL_Renderer* renderer_;
  std::unordered_map<const Sprite*, std::vector<Entry>> textures_;
  SDL_Texture* dot_ = nullptr;
  int rasterCount_ = 0;
};

}  // namespace bs
