#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace bs {
class Scene;
class SceneManager;
}  // namespace bs

namespace bs::content {
class ContentLibrary;
class Diagnostics;
}  // namespace bs::content

namespace bs {

// The level a command line names: a scene of the build list (--scene), or a
// map file played in the level base without a scene file (--map); neither
// is the first scene of the build list. Whatever plays one level (the game,
// a replay, the solver) chooses it through PrepareLevel.
struct LevelSource {
  std::string scene;
  std::filesystem::path map;
};

// A level ready to load: its scene's name and how it is built, so that a
// reload builds it afresh the same way.
struct PreparedLevel {
  std::string sceneName;
  std::filesystem::path sceneFile;  // the scene's file; empty for a map or a level
  std::filesystem::path map;        // the map played, on its own or as its level; empty for other scenes
  std::function<bool(Scene&, content::Diagnostics&)> build;
};

// For a map, registers its scene with `scenes` (a numbered map takes the
// place of the level scene of its number) and notes it as the played map.
// Nullopt, with an error line, for an unknown scene, a map file that is not
// there, or an empty build list.
std::optional<PreparedLevel> PrepareLevel(SceneManager& scenes, const content::ContentLibrary& library,
                                          const LevelSource& source);

}  // namespace bs
