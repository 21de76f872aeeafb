#include "platform/render/Sprite.h"

#include <SDL.h>
#include <SDL_image.h>

#include <map>
#include <memory>
#include <sstream>

#include "platform/core/AssetReader.h"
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

// A whole number of pixels from the root element's attribute (`width="120"`
// or `"120px"`); 0 when it is absent or anything else.
int RootAttributePixels(std::string_view svg, std::string_view name) {
  std::size_t root = svg.find("<svg");
  if (root == std::string_view::npos) return 0;
  std::size_t end = svg.find('>', root);
  std::string_view tag = svg.substr(root, end == std::string_view::npos ? std::string_view::npos : end - root);
  for (std::size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
    if (at == 0 || (tag[at - 1] != ' ' && tag[at - 1] != '\n' && tag[at - 1] != '\t')) continue;
    std::size_t i = at + name.size();
    if (tag.substr(i, 2) != "=\"") continue;
    i += 2;
    int value = 0;
    std::size_t digits = 0;
    for (; i < tag.size() && tag[i] >= '0' && tag[i] <= '9' && digits < 6; ++i, ++digits)
      value = value * 10 + (tag[i] - '0');
    if (tag.substr(i, 3) == "px\"") i += 2;
    return digits > 0 && i < tag.size() && tag[i] == '"' ? value : 0;
  }
  return 0;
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

  // Decoding once proves the file is an image, and tells its size. An SVG
  // that names its size in whole pixels is drawn at a single pixel, not at
  // its own size: that costs nothing (a background is 8 MB at its own size).
  SDL_RWops* rw = SDL_RWFromConstMem(sprite->source_.data(), static_cast<int>(sprite->source_.size()));
  int svgWidth = 0, svgHeight = 0;
  if (sprite->vector_) {
    svgWidth = RootAttributePixels(sprite->source_, "width");
    svgHeight = RootAttributePixels(sprite->source_, "height");
  }
  SDL_Surface* surface = nullptr;
  if (svgWidth > 0 && svgHeight > 0) {
    surface = IMG_LoadSizedSVG_RW(rw, 1, 1);
    SDL_RWclose(rw);
  } else {
    surface = sprite->vector_ ? IMG_LoadTyped_RW(rw, 1, "SVG") : IMG_Load_RW(rw, 1);
    if (surface) svgWidth = surface->w, svgHeight = surface->h;
  }
  if (!surface || surface->w <= 0 || surface->h <= 0) {
    Log::Error("sprite '" + std::string(path) + "': not a readable image (" + IMG_GetError() + ")");
    if (surface) SDL_FreeSurface(surface);
    loaded.emplace(std::string(path), nullptr);
    return nullptr;
  }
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
