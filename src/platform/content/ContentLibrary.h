#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/Diagnostics.h"
#include "platform/content/FileTemplate.h"
#include "platform/content/MapSettings.h"
#include "platform/content/MapShapes.h"
#include "platform/content/ProjectConfig.h"

namespace bs {
class Scene;
}

namespace bs::content {

// A level of the game: a map of the levels folder whose file name holds its
// number (see MapLevelNumber), played as the scene "Level N".
struct LevelFile {
  int number = 0;
  std::string sceneName;
  std::filesystem::path map;
};

// The game's content folder as the loaders see it: the project settings, the
// object templates by name, the levels, and the scene and map builders.
//
// A level scene, "Level N", is built from its map alone, levels/level_N.tmj,
// put in the project's level base. Any other scene named N is built from
// <scenes>/N.scene.json:
//   {"include": ["scenes/fragments/Menu.fragment.json"],   shared objects, in order
//    "objects": [ ...object descriptions... ],
//    "map": "levels/extra.tmj"}                            a Tiled map, when it has one
// Every path is relative to the content folder. Scenes whose name is "Level"
// followed by a number and that have no map must name one.
class ContentLibrary {
 public:
  ContentLibrary(std::filesystem::path contentDir, ProjectConfig project);
  ~ContentLibrary();
  ContentLibrary(const ContentLibrary&) = delete;
  ContentLibrary& operator=(const ContentLibrary&) = delete;

  // Reads <dir>/project.json and indexes <templates>/*.template.json. Null
  // when the project file cannot be read.
  static std::unique_ptr<ContentLibrary> Open(const std::filesystem::path& contentDir, Diagnostics& diagnostics);

  const std::filesystem::path& contentDir() const { return contentDir_; }
  const ProjectConfig& project() const { return project_; }

  // Templates are found by name: the file name without ".template.json".
  const FileTemplate* FindTemplate(std::string_view name) const;
  const std::map<std::string, std::unique_ptr<FileTemplate>, std::less<>>& templates() const { return templates_; }
  // Indexes every template file; duplicates and unreadable folders are reported.
  void IndexTemplates(Diagnostics& diagnostics);
  // Adds one template file (tests).
  void AddTemplate(std::string name, const std::filesystem::path& file);

  // The levels, in number order: every numbered map of the levels folder.
  const std::vector<LevelFile>& levels() const { return levels_; }
  const LevelFile* FindLevel(int number) const;
  // The level a scene name stands for, when it is one of the levels.
  const LevelFile* LevelOfScene(std::string_view sceneName) const;
  // The scenes the game plays, in order: the project's own (the loading
  // scene), then the levels by number. Whatever lists the levels (the scene
  // manager, validate, the roadmap) reads them from here.
  std::vector<std::string> buildList() const;
  // Lists the levels folder; two maps of one number are reported.
  void IndexLevels(Diagnostics& diagnostics);

  // Fills `scene`: a level from its map, else from the scene file of its
  // name. False when there was any problem; everything found is in `diagnostics`.
  bool BuildScene(Scene& scene, Diagnostics& diagnostics) const;
  bool BuildSceneFile(Scene& scene, const std::filesystem::path& file, Diagnostics& diagnostics) const;
  bool BuildSceneText(Scene& scene, std::string_view text, const std::string& file, Diagnostics& diagnostics) const;
  // Fills `scene` with the project's level base and the map: a level played
  // without a scene file (bankshot --map).
  bool BuildMapScene(Scene& scene, const std::filesystem::path& map, Diagnostics& diagnostics) const;
  // Adds a Tiled map's objects to `scene`.
  bool BuildMap(Scene& scene, const std::filesystem::path& file, Diagnostics& diagnostics) const;
  bool BuildMapText(Scene& scene, std::string_view text, const std::filesystem::path& file,
                    Diagnostics& diagnostics) const;

  // The settings a map sets (see MapSettings.h), checked, without building
  // its objects; problems are in `diagnostics`, and what is wrong is left out.
  MapSettingValues ReadMapSettings(const std::filesystem::path& map, Diagnostics& diagnostics) const;

  // The scene file for a scene name.
  std::filesystem::path SceneFile(std::string_view sceneName) const;
  // A path as shown in messages: relative to the content folder when inside it.
  std::string DisplayName(const std::filesystem::path& file) const;

  // How map shapes become colliders (see MapShapes.h).
  void SetColliderMaker(ColliderMaker maker) { colliderMaker_ = std::move(maker); }
  const ColliderMaker& colliderMaker() const { return colliderMaker_; }

  // Checking only (validate): asset fields are checked but nothing is loaded.
  void SetCheckOnly(bool checkOnly) { checkOnly_ = checkOnly; }
  bool checkOnly() const { return checkOnly_; }

 private:
  std::filesystem::path contentDir_;
  ProjectConfig project_;
  std::map<std::string, std::unique_ptr<FileTemplate>, std::less<>> templates_;
  std::vector<LevelFile> levels_;
  ColliderMaker colliderMaker_;
  bool checkOnly_ = false;
};

}  // namespace bs::content
