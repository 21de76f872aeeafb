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

  // An SVG that names its size in whole pixels is not decoded here: that is
  // validate's check (it cost every start a decode of every SVG). Any other
  // image is decoded once, for its size and to prove it is one.
  int width = 0, height = 0;
  if (sprite->vector_) {
    width = RootAttributePixels(sprite->source_, "width");
    height = RootAttributePixels(sprite->source_, "height");
  }
  if (width <= 0 || height <= 0) {
    std::string problem = Decode(sprite->source_, sprite->vector_, width, height);
    if (!problem.empty()) {
      Log::Error("sprite '" + std::string(path) + "': " + problem);
      loaded.emplace(std::string(path), nullptr);
      return nullptr;
    }
  }
  sprite->pixelSize_ = {static_cast<float>(width), static_cast<float>(height)};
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
