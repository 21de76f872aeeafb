#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace bs {

// Rasters that are slow to make and the same every run (a background at a
// phone's size takes the rasteriser a twentieth of a second), kept as raw
// pixels in a cache folder of the data folder between runs. A file is named
// by a hash of the SVG's bytes and the raster's size and tint, so an edited
// picture or another window size simply misses; a damaged one is made again.
// Only the newest few are kept.
class RasterCache {
 public:
  // Where the files go; empty (the default) keeps none, as in a run on a
  // scratch data folder, whose cache would die with it.
  static void SetFolder(std::filesystem::path folder);
  static const std::filesystem::path& folder();

  static constexpr int kMinPixels = 512 * 512;  // smaller rasters are quick to make
  static constexpr int kMaxFiles = 12;

  // True when rasters of this size are worth keeping and there is a folder.
  static bool Wanted(int w, int h);
  static std::uint64_t Key(std::string_view source, int w, int h, bool mirrored, std::uint32_t tint);
  // Fills w x h pixels of 4 bytes (rows `pitch` bytes apart) from the file
  // of `key`; false when there is none or it does not hold such a raster.
  static bool Read(std::uint64_t key, int w, int h, void* pixels, int pitch);
  // Keeps the pixels under `key`, written aside and renamed into place; a
  // failure is said once a run and is no failure of the drawing.
  static void Write(std::uint64_t key, int w, int h, const void* pixels, int pitch);
};

}  // namespace bs
