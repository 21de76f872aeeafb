/*
 * Indexes a content folder and builds scenes from it on demand. Open reads the project first,
 * because its settings name the template and level folders, then lists both. BuildScene sends a
 * scene name to a map when a level bears it, else to the scene file of that name. Each build makes
 * a fresh Loader over the library, the target scene and the caller's diagnostics, and runs it
 * inside Guarded. Building is const: the two indexes change only through IndexTemplates,
 * AddTemplate and IndexLevels.
 */
#include "platform/content/ContentLibrary.h"

#include <algorithm>
#include <exception>
#include <system_error>

#include "platform/content/MapScene.h"
#include "platform/content/detail/Loader.h"
#include "platform/content/detail/MapReader.h"
#include "platform/content/detail/SceneReader.h"
#include "platform/core/AssetReader.h"

namespace bs::content {
namespace {

constexpr std::string_view kTemplateSuffix = ".template.json";

// The loaders check what they read, but a slip must still not take the game
// down: anything thrown becomes one more problem.
template <class F>
bool Guarded(Diagnostics& diagnostics, const std::string& file, F&& load) {
  try {
    // Guarded itself undoes nothing: whatever load had put into the scene before it threw is left
    // there, so a false result can come with a half-filled scene.
    return load();
  } catch (const std::exception& e) {
    diagnostics.Error(file, "", std::string("cannot be loaded: ") + e.what());
  }
  return false;
}

}  // namespace

ContentLibrary::ContentLibrary(std::filesystem::path contentDir, ProjectConfig project)
    : contentDir_(std::move(contentDir)), project_(std::move(project)), colliderMaker_(DefaultColliderMaker()) {}

ContentLibrary::~ContentLibrary() = default;

std::unique_ptr<ContentLibrary> ContentLibrary::Open(const std::filesystem::path& contentDir,
                                                     Diagnostics& diagnostics) {
  auto project = LoadProjectConfig(contentDir / "project.json", diagnostics);
  if (!project) return nullptr;
  auto library = std::make_unique<ContentLibrary>(contentDir, std::move(*project));
  library->IndexTemplates(diagnostics);
  library->IndexLevels(diagnostics);
  return library;
}

void ContentLibrary::IndexTemplates(Diagnostics& diagnostics) {
  std::filesystem::path dir = contentDir_ / project_.templatesDir;
  std::string error;
  const auto listed = AssetReader::List(dir, true, error);
  if (!listed) {
    // A missing folder only means that there are no templates; a folder that is there but can't be
    // listed is a problem.
    if (error != AssetReader::kNoFolder) diagnostics.Error(DisplayName(dir), "", "cannot list the templates: " + error);
    return;
  }
  std::vector<std::filesystem::path> files;
  for (const auto& f : *listed) {
    std::string name = f.filename().string();
    // Strictly longer than the suffix, so that a file called just ".template.json" does not become
    // a template with an empty name.
    if (name.size() > kTemplateSuffix.size() && name.ends_with(kTemplateSuffix)) files.push_back(f);
  }
  for (auto& f : files) {
    std::string file = f.filename().string();
    // "player.template.json" has 20 characters and the suffix 14, which leaves "player".
    std::string name = file.substr(0, file.size() - kTemplateSuffix.size());
    if (templates_.count(name)) {
      diagnostics.Error(
          DisplayName(f), "",
          "a second template named '" + name + "' (the other is " + templates_.find(name)->second->displayName() + ")");
      continue;
    }
    AddTemplate(name, f);
  }
}

void ContentLibrary::AddTemplate(std::string name, const std::filesystem::path& file) {
  auto tmpl = std::make_unique<FileTemplate>(*this, name, file);
  // A name already in the map gets its template replaced and the old one freed, so a pointer
  // FindTemplate gave for it no longer holds. IndexTemplates tests for the name first, and so
  // keeps the first file it met.
  templates_[std::move(name)] = std::move(tmpl);
}

void ContentLibrary::IndexLevels(Diagnostics& diagnostics) {
  // The list is built anew, so pointers from FindLevel and LevelOfScene do not outlive this call.
  levels_.clear();
  const std::filesystem::path dir = contentDir_ / project_.levelsDir;
  std::string error;
  auto listed = AssetReader::List(dir, false, error);
  if (!listed) {
    if (error != AssetReader::kNoFolder) diagnostics.Error(DisplayName(dir), "", "cannot list the levels: " + error);
    return;
  }
  // Sorted by path first, so that which of two maps with one number is kept does not depend on the
  // order of the listing.
  std::sort(listed->begin(), listed->end());
  for (const auto& map : *listed) {
    const auto number = MapLevelNumber(map);
    if (map.extension() != ".tmj" || !number) continue;
    // FindLevel searches the levels added so far in this loop, so the first map of a number wins
    // and later ones are reported.
    if (const LevelFile* other = FindLevel(*number)) {
      diagnostics.Error(
          DisplayName(map), "",
          "a second map of level " + std::to_string(*number) + " (the other is " + DisplayName(other->map) + ")");
      continue;
    }
    levels_.push_back({*number, MapSceneName(map), map});
  }
  // Path order is not number order: level_10 sorts before level_2 as text.
  std::stable_sort(levels_.begin(), levels_.end(), [](auto& a, auto& b) { return a.number < b.number; });
}

const LevelFile* ContentLibrary::FindLevel(int number) const {
  for (const LevelFile& level : levels_)
    if (level.number == number) return &level;
  return nullptr;
}

const LevelFile* ContentLibrary::LevelOfScene(std::string_view sceneName) const {
  for (const LevelFile& level : levels_)
    if (level.sceneName == sceneName) return &level;
  return nullptr;
}

// With "Loading" and "Level 2" in the project and maps for levels 1 and 2, the list is Loading,
// Level 1, Level 2.
std::vector<std::string> ContentLibrary::buildList() const {
  std::vector<std::string> list;
  // A level the project also lists plays once, in its place among the levels.
  for (const std::string& name : project_.scenes)
    if (!LevelOfScene(name)) list.push_back(name);
  for (const LevelFile& level : levels_) list.push_back(level.sceneName);
  return list;
}

const FileTemplate* ContentLibrary::FindTemplate(std::string_view name) const {
  // The map's std::less<> lets a string_view be looked up without making a string of it.
  auto it = templates_.find(name);
  return it == templates_.end() ? nullptr : it->second.get();
}

std::filesystem::path ContentLibrary::SceneFile(std::string_view sceneName) const {
  return contentDir_ / project_.scenesDir / (std::string(sceneName) + ".scene.json");
}

std::string ContentLibrary::DisplayName(const std::filesystem::path& file) const {
  // Absolute on both sides, so that a relative content folder still relates to an absolute file.
  std::error_code ec;
  auto base = std::filesystem::absolute(contentDir_, ec).lexically_normal();
  auto full = std::filesystem::absolute(file, ec).lexically_normal();
  auto relative = full.lexically_relative(base);
  // A file outside the folder gives a path that starts with "..", and one that can't be related to
  // it, such as a file on another drive, gives an empty path; both are shown by their own path
  // instead.
  if (relative.empty() || relative.begin()->string() == "..") return file.lexically_normal().generic_string();
  return relative.generic_string();
}

bool ContentLibrary::BuildScene(Scene& scene, Diagnostics& diagnostics) const {
  if (const LevelFile* level = LevelOfScene(scene.name())) return BuildMapScene(scene, level->map, diagnostics);
  return BuildSceneFile(scene, SceneFile(scene.name()), diagnostics);
}

bool ContentLibrary::BuildSceneFile(Scene& scene, const std::filesystem::path& file, Diagnostics& diagnostics) const {
  std::string shown = DisplayName(file);
  auto json = detail::ReadJsonFile(file, shown, diagnostics);
  if (!json) return false;
  return Guarded(diagnostics, shown, [&] {
    detail::Loader loader(*this, scene, diagnostics);
    return detail::BuildSceneFromJson(loader, *json, shown);
  });
}

bool ContentLibrary::BuildSceneText(Scene& scene, std::string_view text, const std::string& file,
                                    Diagnostics& diagnostics) const {
  auto json = detail::ParseJson(text, file, diagnostics);
  if (!json) return false;
  return Guarded(diagnostics, file, [&] {
    detail::Loader loader(*this, scene, diagnostics);
    return detail::BuildSceneFromJson(loader, *json, file);
  });
}

bool ContentLibrary::BuildMapScene(Scene& scene, const std::filesystem::path& map, Diagnostics& diagnostics) const {
  return Guarded(diagnostics, DisplayName(map), [&] {
    detail::Loader loader(*this, scene, diagnostics);
    return detail::BuildSceneFromMap(loader, map);
  });
}

bool ContentLibrary::BuildMap(Scene& scene, const std::filesystem::path& file, Diagnostics& diagnostics) const {
  std::string shown = DisplayName(file);
  auto text = detail::ReadTextFile(file, shown, diagnostics);
  if (!text) return false;
  // File and text input share one path from here; the file still goes along with the text, since
  // the reader is given the map's path as well as its contents.
  return BuildMapText(scene, *text, file, diagnostics);
}

bool ContentLibrary::BuildMapText(Scene& scene, std::string_view text, const std::filesystem::path& file,
                                  Diagnostics& diagnostics) const {
  std::string shown = DisplayName(file);
  auto json = detail::ParseJson(text, shown, diagnostics);
  if (!json) return false;
  // Diagnostics may arrive with problems from elsewhere, so only a rise in the count from here on
  // makes the result false.
  std::size_t before = diagnostics.count();
  return Guarded(diagnostics, shown, [&] {
    detail::Loader loader(*this, scene, diagnostics);
    detail::MapReader(loader).Read(*json, file);
    // Runs once the whole map has been read and before the counts are compared, so a problem it
    // reports still fails the build.
    loader.ResolveFrom(0);
    return diagnostics.count() == before;
  });
}

MapSettingValues ContentLibrary::ReadMapSettings(const std::filesystem::path& map, Diagnostics& diagnostics) const {
  std::string shown = DisplayName(map);
  auto json = detail::ReadJsonFile(map, shown, diagnostics);
  if (!json) return {};
  MapSettingValues values;
  Guarded(diagnostics, shown, [&] {
    // The reader needs a loader and the loader a scene; this one is dropped when the lambda ends,
    // and only the values leave it.
    Scene scratch("map settings", -1);
    detail::Loader loader(*this, scratch, diagnostics);
    // If this throws, the assignment does not happen and the caller gets empty values with the
    // problem in the diagnostics. That is why the result of Guarded is not needed here.
    values = detail::MapReader(loader).ReadSettings(*json, map);
    return true;
  });
  return values;
}

}  // namespace bs::content
