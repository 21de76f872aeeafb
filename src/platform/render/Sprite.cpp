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

// Decodes the image for its size: a problem, or "" with the size set.
std::string Decode(const std::string& bytes, bool vector, int& width, int& height) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* surface = vector ? IMG_LoadTyped_RW(rw, 1, "SVG") : IMG_Load_RW(rw, 1);
  if (!surface || surface->w <= 0 || surface->h <= 0) {
    if (surface) SDL_FreeSurface(surface);
    return std::string("not a readable image (") + IMG_GetError() + ")";
  }
  width = surface->w;
  height = surface->h;
  SDL_FreeSurface(surface);
  return "";
}

}  // namespace

std::string Sprite::Check(const std::string& bytes, bool vector) {
  int width = 0, height = 0;
  return Decode(bytes, vector, width, height);
}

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
  // refused before anything is decoded. An SVG is not decoded here: validate
  // decodes every image (it cost every start a parse of every SVG). Any other
  // image is decoded once, to prove it is one.
  const auto size = ImageSize::Of(sprite->source_, sprite->vector_, error);
  if (!size) {
    Log::Error("sprite '" + std::string(path) + "': " + error);
    loaded.emplace(std::string(path), nullptr);
    return nullptr;
  }
  if (!sprite->vector_) {
    int width = 0, height = 0;
    std::string problem = Decode(sprite->source_, false, width, height);
    if (!problem.empty()) {
      Log::Error("sprite '" + std::string(path) + "': " + problem);
      loaded.emplace(std::string(path), nullptr);
      return nullptr;
    }
  }
  sprite->pixelSize_ = {static_cast<float>(size->width), static_cast<float>(size->height)};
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
