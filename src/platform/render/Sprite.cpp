#include "platform/render/Sprite.h"

#include <SDL.h>
#include <SDL_image.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"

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

  auto file = Paths::ContentDir() / std::string(path);
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::Error("sprite '" + std::string(path) + "': cannot read " + file.string());
    loaded.emplace(std::string(path), nullptr);  // said once, not every frame
    return nullptr;
  }
  std::stringstream bytes;
  bytes << in.rdbuf();
  auto sprite = std::make_unique<Sprite>();
  sprite->path_ = path;
  sprite->source_ = bytes.str();
  sprite->vector_ = EndsWith(path, ".svg");

  // Decoding once tells the size and proves the file is an image.
  SDL_RWops* rw = SDL_RWFromConstMem(sprite->source_.data(), static_cast<int>(sprite->source_.size()));
  SDL_Surface* surface = sprite->vector_ ? IMG_LoadTyped_RW(rw, 1, "SVG") : IMG_Load_RW(rw, 1);
  if (!surface || surface->w <= 0 || surface->h <= 0) {
    Log::Error("sprite '" + std::string(path) + "': not a readable image (" + IMG_GetError() + ")");
    if (surface) SDL_FreeSurface(surface);
    loaded.emplace(std::string(path), nullptr);
    return nullptr;
  }
  sprite->pixelSize_ = {static_cast<float>(surface->w), static_cast<float>(surface->h)};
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
