#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace bs {

// What a sound file's headers say about it, without decoding it, so that a
// run without an audio device still knows every clip's length.
struct ClipFormat {
  int frequency = 0;  // samples per second
  int channels = 0;
  double length = 0;  // seconds
};

// Reads a WAV (PCM or float) or Ogg (Vorbis or Opus) file's headers. On
// failure returns nothing and says why in `error`.
std::optional<ClipFormat> ReadClipFormat(const std::filesystem::path& file, std::string& error);

}  // namespace bs
