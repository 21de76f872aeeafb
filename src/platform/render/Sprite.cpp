#include "platform/render/Sprite.h"

#include <SDL.h>
#include <SDL_image.h>

#include <map>
#include <memory>
#include <sstream>

#include "platform/core/AssetReader.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/render/ImageSize.h"

namespace bs {
namespace {
std::map<std::string, std::unique_ptr<Sprite>, std::less<>>& Loaded() {
  static std::map<std::string, std::unique_ptr<Sprite>, std::less<>> sprites;
  return sprites;
}

bool EndsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

const Sprite* Sprite::Load(std::string_view path) {
  auto& loaded = Loaded();
  if (auto it = loaded.find(path); it != loaded.end()) return it->second.get();

  std::string error;
  auto bytes = AssetReader::Read(Paths::ContentDir() / std::string(path), error);
  if (!bytes) {
    Log::Error("sprite '" + std::string(path) + "': " + error);
    loaded.emplace(std::string(path), nullptr);  // said once, not every frame
    return nullptr;
  }
  auto sprite = std::make_unique<Sprite>();
  sprite->path_ = path;
  sprite->source_ = std::move(*bytes);
  sprite->vector_ = EndsWith(path, ".svg");

  // The size comes from the file's header, and a size too large to draw is
  // refused before anything is decoded. Decoding once proves the file is an
  // image; an SVG is decoded at a single pixel, which costs nothing (a
  // background is 8 MB at its own size).
  const auto size = ImageSize::Of(sprite->source_, sprite->vector_, error);
  if (!size) {
    Log::Error("sprite '" + std::string(path) + "': " + error);
    loaded.emplace(std::string(path), nullptr);
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(sprite->source_.data(), static_cast<int>(sprite->source_.size()));
  SDL_Surface* surface = nullptr;
  if (sprite->vector_) {
    surface = IMG_LoadSizedSVG_RW(rw, 1, 1);
    SDL_RWclose(rw);
  } else {
    surface = IMG_Load_RW(rw, 1);
  }
  if (!surface || surface->w <= 0 || surface->h <= 0) {
    Log::Error("sprite '" + std::string(path) + "': not a readable image (" + IMG_GetError() + ")");
    if (surface) SDL_FreeSurface(surface);
    loaded.emplace(std::string(path), nullptr);
    return nullptr;
  }
  const int svgWidth = size->width, svgHeight = size->height;
  sprite->pixelSize_ = {static_cast<float>(svgWidth), static_cast<float>(svgHeight)};
  SDL_FreeSurface(surface);
  const Sprite* result = sprite.get();
  loaded.emplace(std::string(path), std::move(sprite));
  return result;
}

void Sprite::SetPixelsPerUnit(std::string_view path, float pixelsPerUnit) {
  if (pixelsPerUnit <= 0) {
    Log::Error("sprite '" + std::string(path) + "': pixels per unit must be positive");
    return;
  }
  if (Load(path)) Loaded().find(path)->second->pixelsPerUnit_ = pixelsPerUnit;
}

void Sprite::SetPivot(std::string_view path, Vec2 pivot) {
  if (Load(path)) Loaded().find(path)->second->pivot_ = pivot;
}

}  // namespace bs
