#pragma once

// Internal to the content module: scene and fragment files.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/content/detail/Loader.h"

namespace bs::content::detail {

class SceneReader {
 public:
  explicit SceneReader(Loader& loader) : loader_(loader) {}

  // Reads a scene file's objects, its includes first; `map` receives the map
  // it names. Fragments may not name a map.
  void Read(const Json& root, const std::string& file, bool fragment, std::string* map);

  static constexpr std::size_t kMaxIncludeDepth = 16;

 private:
  void Include(const Json& path, const std::string& file, const std::string& at);

  Loader& loader_;
  std::vector<std::filesystem::path> includeStack_;
};

// Builds a whole scene from its parsed file: includes, objects, then its map;
// references are resolved last.
bool BuildSceneFromJson(Loader& loader, const Json& root, const std::string& file);
// Builds a level scene from a map file alone: the project's level base, then the map.
bool BuildSceneFromMap(Loader& loader, const std::filesystem::path& map);

}  // namespace bs::content::detail
