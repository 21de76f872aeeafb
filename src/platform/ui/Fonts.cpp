/*
 * Opens the label faces on demand and then hands out the same TTF_Font for the same style and
 * pixel size. Get limits the size, looks it up in a shared map, and only on a miss starts the
 * media libraries and reads the file from the folder. A failed open is stored as null too, so a
 * later SetDirectory changes only the keys not stored yet.
 */
#include "platform/ui/Fonts.h"

#include <SDL_ttf.h>

#include <map>
#include <set>
#include <string>
#include <tuple>

#include "platform/core/AssetReader.h"
#include "platform/core/Log.h"
#include "platform/render/Window.h"

namespace bs {
namespace {
std::filesystem::path& Folder() {
  static std::filesystem::path dir = BANKSHOT_FONT_DIR;
  return dir;
}

// Open for the whole run: a few faces at a few sizes. Never destroyed, so
// that nothing closes a face after the font library's own teardown.
std::map<std::tuple<bool, bool, int>, TTF_Font*>& Open() {
  static auto* fonts = new std::map<std::tuple<bool, bool, int>, TTF_Font*>;
  return *fonts;
}

const char* FileName(bool bold, bool italic) {
  if (bold && italic) return "DejaVuSans-BoldOblique.ttf";
  if (bold) return "DejaVuSans-Bold.ttf";
  if (italic) return "DejaVuSans-Oblique.ttf";
  return "DejaVuSans.ttf";
}
}  // namespace

void Fonts::SetDirectory(std::filesystem::path dir) { Folder() = std::move(dir); }

const std::filesystem::path& Fonts::Directory() { return Folder(); }

TTF_Font* Fonts::Get(bool bold, bool italic, int pixelSize) {
  if (pixelSize < 1) pixelSize = 1;
  if (pixelSize > 512) pixelSize = 512;
  // Made after the limits, so sizes 600 and 512 share one entry.
  auto key = std::make_tuple(bold, italic, pixelSize);
  auto& open = Open();
  if (auto it = open.find(key); it != open.end()) return it->second;
  if (!InitMediaLibraries()) return nullptr;
  auto file = Folder() / FileName(bold, italic);
  std::string error;
  SDL_RWops* rw = AssetReader::Open(file, error);
  // The 1 gives rw to SDL_ttf, which closes it even when the open fails.
  TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
  if (!font) {
    static std::set<std::string> reported;
    if (reported.insert(file.string()).second)
      Log::Error("cannot open the font " + file.string() + ": " + (rw ? std::string(TTF_GetError()) : error));
  }
  open.emplace(key, font);
  return font;
}

}  // namespace bs
