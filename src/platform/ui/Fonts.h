#pragma once

#include <filesystem>

typedef struct _TTF_Font TTF_Font;

namespace bs {

// The label faces: DejaVu Sans in its four styles, opened once per pixel size.
class Fonts {
 public:
  // Null, with one error line, when the face cannot be opened.
  static TTF_Font* Get(bool bold, bool italic, int pixelSize);
  // Where the faces are looked for (the copies the build ships with the
  // content by default).
  static void SetDirectory(std::filesystem::path dir);
  static const std::filesystem::path& Directory();
};

}  // namespace bs
