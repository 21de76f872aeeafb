#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <system_error>

#include "platform/content/AnimationFiles.h"
#include "platform/content/BuildList.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/ConfigAssets.h"
#include "platform/content/Content.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/builtin/EngineComponents.h"
#include "platform/content/detail/Json.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/prefs/SecurePrefsConfig.h"
#include "platform/render/ImageSize.h"
#include "platform/render/Sprite.h"

namespace bs {
namespace {

namespace fs = std::filesystem;
using content::ContentLibrary;
using content::Diagnostics;

// Searches subfolders too and gives an empty list when the folder does not exist. Extensions must
// match exactly, including case. The sort makes reports come out in the same order on each run,
// which directory iteration does not promise.
std::vector<fs::path> FilesUnder(const fs::path& dir, std::initializer_list<const char*> extensions) {
  std::vector<fs::path> files;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return files;
  fs::recursive_directory_iterator it(dir, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    for (const char* ext : extensions)
      if (it->path().extension() == ext) files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Builds into a scene that never wakes: no hook of any component runs.
template <class F>
void InScratchScene(const std::string& name, int index, F&& build) {
  // Declared before the scope that refers to it, so the scope is destroyed first. The objects last
  // only until this function returns, which is why callers run their checks inside `build`.
  Scene scene(name, index);
  Scene::ConstructionScope scope(scene);
  build(scene);
  scope.Abandon();
}

class Validator {
 public:
  Validator(const ContentLibrary& library, Diagnostics& d) : library_(library), d_(d) {}

  void Run() {
    for (auto& entry : library_.templates()) {
      const content::FileTemplate& tmpl = *entry.second;
      InScratchScene("validate", -1, [&](Scene& s) {
        tmpl.Build(s, nullptr, d_);
        Checks(s, Shown(tmpl.file()));
      });
    }
    Scenes();
    LevelOrder();
    LevelList();
    Maps();
    ConfigAssets();
    Sprites();
    Sounds();
    Animations();
    SecureStoreConfig();
    SettingsFiles();
  }

  int scenes = 0, maps = 0, assets = 0, sprites = 0, sounds = 0, animations = 0;
  // Log lines already turned into problems of a file.
  bool Said(const std::string& text) const { return said_.count(text) > 0; }

 private:
  std::string Shown(const fs::path& p) const { return library_.DisplayName(p); }

  void Scenes() {
    const auto list = library_.buildList();
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (const content::LevelFile* level = library_.LevelOfScene(list[i])) {
        InScratchScene(list[i], static_cast<int>(i), [&](Scene& s) {
          if (library_.BuildMapScene(s, level->map, d_)) Enemies(s, level->map);
          Checks(s, Shown(level->map));
        });
        ++scenes;
        usedMaps_.insert(level->map.lexically_normal());
        continue;
      }
      fs::path file = library_.SceneFile(list[i]);
      std::error_code ec;
      if (!fs::is_regular_file(file, ec)) {
        d_.Error("project.json", "/scenes/" + std::to_string(Listed(list[i])),
                 "no scene file " + Shown(file) + " for '" + list[i] + "'");
        continue;
      }
      InScratchScene(list[i], static_cast<int>(i), [&](Scene& s) {
        if (library_.BuildSceneFile(s, file, d_) && content::ReduceAssetName(list[i], "Level")) Enemies(s, file);
        Checks(s, Shown(file));
      });
      ++scenes;
      // Remember which maps the scenes load, so that they are not checked twice.
      Diagnostics ignored;
      if (auto json = content::detail::ReadJsonFile(file, "", ignored);
          json && json->is_object() && json->contains("map") && (*json)["map"].is_string())
        usedMaps_.insert((library_.contentDir() / (*json)["map"].get<std::string>()).lexically_normal());
    }
    // What a level's map makes unnecessary and would only mislead.
    for (const content::LevelFile& level : library_.levels()) {
      std::error_code ec;
      if (fs::is_regular_file(library_.SceneFile(level.sceneName), ec))
        d_.Error(Shown(library_.SceneFile(level.sceneName)), "",
                 "'" + level.sceneName + "' is built from its map " + Shown(level.map) + ": remove this scene file");
      if (std::size_t at = Listed(level.sceneName); at < library_.project().scenes.size())
        d_.Error("project.json", "/scenes/" + std::to_string(at),
                 "'" + level.sceneName + "' is played from its map " + Shown(level.map) +
                     " in number order: remove it from the scenes");
    }
  }

  // A problem of a scene, said at what puts it in the build list: its map, or its line of the project file.
  void SayAt(const std::string& scene, const std::string& message) {
    if (const content::LevelFile* level = library_.LevelOfScene(scene))
      d_.Error(Shown(level->map), "", message);
    else
      d_.Error("project.json", "/scenes/" + std::to_string(Listed(scene)), message);
  }

  // Where the project file lists a scene; past the end when it does not.
  std::size_t Listed(const std::string& name) const {
    const auto& listed = library_.project().scenes;
    return static_cast<std::size_t>(std::find(listed.begin(), listed.end(), name) - listed.begin());
  }

  // The round is won when the roster, the children of "AllEnemy", is empty:
  // a level without any could never be won; nor one without the slingshot.
  void Enemies(const Scene& scene, const fs::path& file) {
    const GameObject* all = scene.FindObject(kEnemyParent, true);
    if (!all)
      d_.Error(Shown(file), "", "the level has no object \"" + std::string(kEnemyParent) + "\" holding its enemies");
    else if (all->transform().childCount() == 0)
      d_.Error(Shown(file), kEnemyParent, "the level has no enemies, so it can never be won");
    Player(scene, Shown(file));
  }

  void Player(const Scene& scene, const std::string& file) {
    for (GameObject* root : scene.RootObjects())
      if (HasTagged(*root, kPlayerTag)) return;
    d_.Error(file, "",
             "the level has no player (an object tagged \"" + std::string(kPlayerTag) + "\"), so no shot can be made");
  }

  static bool HasTagged(GameObject& object, std::string_view tag) {
    if (object.CompareTag(tag)) return true;
    for (Transform* child : object.transform().children())
      if (HasTagged(child->gameObject(), tag)) return true;
    return false;
  }

  // What the registered checks find wrong with the components as built (a
  // boxing box with no glove, say), each said where its object was written.
  void Checks(const Scene& scene, const std::string& sceneFile) {
    // With no checked types the walk is skipped, but the origins are still forgotten below.
    const auto checked = content::ComponentRegistry::Checked();
    if (!checked.empty())
      for (GameObject* root : scene.RootObjects()) Checks(*root, checked, sceneFile, root->name());
    // The scene goes, and the next one may reuse its objects' addresses.
    d_.ForgetOrigins();
  }

  // Visits the object and then its children, depth first. `path` grows by one name per level, as
  // in "Root/Arm/Hand", and is the location used when no origin is found.
  void Checks(GameObject& object, const std::vector<const content::ComponentType*>& checked,
              const std::string& sceneFile, const std::string& path) {
    for (const auto& c : object.components())
      for (const content::ComponentType* type : checked) {
        // A component is tried against each checked type, so one that `self` accepts for several
        // gets the checks of them all.
        if (!type->self(*c)) continue;
        for (const auto& check : type->checks)
          if (std::string problem = check(*c); !problem.empty()) {
            // Said at the nearest object whose place in a file is known.
            std::string below;
            // Climbs until an ancestor has a known origin, collecting the names passed on the way.
            // For Hand under Arm under Root, with only Root known, `below` becomes "/Hand", then
            // "/Arm/Hand", and is added to Root's location. If even the root is unknown, the scene
            // file and the full path are used.
            const GameObject* at = &object;
            const content::Problem* origin = d_.OriginOf(at);
            while (!origin && at->transform().parent()) {
              below = "/" + at->name() + below;
              at = &at->transform().parent()->gameObject();
              origin = d_.OriginOf(at);
            }
            if (origin)
              d_.Error(origin->file, origin->location + below, type->name + ": " + problem);
            else
              d_.Error(sceneFile, path, type->name + ": " + problem);
          }
      }
    Transform& t = object.transform();
    for (int i = 0; i < t.childCount(); ++i) {
      GameObject& child = t.GetChild(i)->gameObject();
      Checks(child, checked, sceneFile, path + "/" + child.name());
    }
  }

  // The secure store cannot be set up without its password and salt.
  void SecureStoreConfig() {
    const fs::path file = SecurePrefsConfig::PathIn(library_.contentDir());
    std::string error;
    if (!SecurePrefsConfig::Read(file, error)) d_.Error(Shown(file), "", error + "; the secure store cannot be set up");
  }

  // Each with the game's own reader: what it refuses, the game would replace
  // with its defaults at run time.
  void SettingsFiles() {
    for (const content::SettingsFile& f : content::SettingsFiles::All()) {
      LogCapture said;
      f.read(library_.contentDir() / f.path);
      for (const LogEntry& e : said.entries())
        if (e.level != LogLevel::Log) {
          d_.Error(f.path, "", e.text);
          said_.insert(e.text);
        }
      ++assets;
    }
  }

  static constexpr const char* kEnemyParent = "AllEnemy";
  static constexpr const char* kPlayerTag = "Player";
  static constexpr const char* kSolutionsDir = "solutions";

  // Winning a level opens the next scene of the list, so "Level N + 1" has
  // to follow "Level N" directly.
  void LevelOrder() {
    const auto list = library_.buildList();
    for (std::size_t i = 0; i < list.size(); ++i) {
      auto n = content::ReduceAssetName(list[i], "Level");
      if (!n || *n == std::numeric_limits<int>::max()) continue;
      for (std::size_t j = 0; j < list.size(); ++j)
        if (j != i + 1 && content::ReduceAssetName(list[j], "Level") == *n + 1)
          SayAt(list[j], "'" + list[j] + "' must come right after '" + list[i] + "': a won level opens the next scene");
    }
  }

  // The roadmap gives each level of the build list its button, opening
  // "Level N" by that name, and a lost round hints the first shot of the
  // level's stored solution: so the levels are named "Level N", numbered 1, 2,
  // 3... in order without a gap, each with its solutions/levelN.json.
  void LevelList() {
    const auto list = library_.buildList();
    const auto levels = content::LevelsOfBuildList(list);
    bool counted = true;
    for (std::size_t k = 0; k < levels.size(); ++k) {
      const content::ListedLevel& level = levels[k];
      // A level from a map is said at its map; one the project lists, at its line.
      const content::LevelFile* map = library_.LevelOfScene(list[level.index]);
      const std::string file = map ? Shown(map->map) : "project.json";
      const std::string at = map ? "" : "/scenes/" + std::to_string(level.index);
      const std::string name = "Level " + std::to_string(level.number);
      if (list[level.index] != name)
        d_.Error(file, at,
                 "'" + list[level.index] + "' is to be named '" + name + "': the roadmap opens a level by that name");
      if (counted && level.number != static_cast<int>(k) + 1) {
        counted = false;  // one break in the count, said once
        d_.Error(file, at,
                 k == 0 ? "'" + list[level.index] + "' is the first level: the levels are numbered from 1"
                        : "'" + list[level.index] + "' follows '" + list[levels[k - 1].index] +
                              "': the levels are numbered 1, 2, 3... without a gap, as the roadmap shows them");
      }
      const fs::path solution =
          library_.contentDir() / kSolutionsDir / ("level" + std::to_string(level.number) + ".json");
      std::error_code ec;
      if (!fs::is_regular_file(solution, ec))
        d_.Error(file, at,
                 "'" + list[level.index] + "' has no stored solution " + Shown(solution) +
                     " (its hint; `bankshot solve` writes one)");
      else if (auto json = content::detail::ReadJsonFile(solution, Shown(solution), d_);
               json && !(json->is_object() && json->contains("actions") && (*json)["actions"].is_array()))
        d_.Error(Shown(solution), "", "a stored solution is a replay input: an object with an \"actions\" list");
    }
  }

  void Maps() {
    for (auto& map : FilesUnder(library_.contentDir() / library_.project().levelsDir, {".tmj"})) {
      ++maps;
      if (usedMaps_.count(map.lexically_normal())) continue;
      InScratchScene("validate", -1, [&](Scene& s) {
        if (library_.BuildMap(s, map, d_)) Player(s, Shown(map));
        Checks(s, Shown(map));
      });
    }
  }

  void ConfigAssets() {
    for (const auto& folder : library_.project().configAssets) {
      auto files =
          content::ListConfigAssets(library_.contentDir() / folder.folder, folder.numberedBy, folder.folder, d_);
      if (folder.perLevelScene) {
        const auto list = library_.buildList();
        // Level scene N is configured by the asset numbered N.
        for (std::size_t i = 0; i < list.size(); ++i) {
          auto n = content::ReduceAssetName(list[i], folder.numberedBy);
          if (!n) continue;
          bool found = std::any_of(files.begin(), files.end(), [&](const auto& f) { return f.number == *n; });
          if (!found)
            SayAt(list[i], "'" + list[i] + "' has no " + folder.type + " asset numbered " + std::to_string(*n) +
                               " in " + folder.folder);
        }
      }
      const content::ConfigAssetType* type = content::ConfigAssetTypes::Find(folder.type);
      for (const auto& f : files) {
        ++assets;
        if (type) {
          auto record = type->make();
          content::ReadConfigAsset(library_, f.file, *type->record, record.get(), d_);
        } else {
          // The game registers its asset types; without them only the syntax is checked.
          content::detail::ReadJsonFile(f.file, Shown(f.file), d_);
        }
      }
    }
  }

  void Sprites() {
    for (auto& f : FilesUnder(library_.contentDir() / library_.project().artDir, {".svg", ".png"})) {
      ++sprites;
      auto text = content::detail::ReadTextFile(f, Shown(f), d_);
      if (!text) continue;
      std::string why;
      // A file that is no image, or too large to draw, is not decoded.
      if (f.extension() == ".png") {
        if (text->rfind("\x89PNG\r\n\x1a\n", 0) != 0) {
          d_.Error(Shown(f), "", "not a PNG image");
          continue;
        }
        if (!ImageSize::Of(*text, false, why)) {
          d_.Error(Shown(f), "", why);
          continue;
        }
      } else if (text->find("<svg") == std::string::npos || text->find("</svg>") == std::string::npos) {
        d_.Error(Shown(f), "", "not an SVG image (no <svg> element)");
        continue;
      } else if (!ImageSize::Of(*text, true, why)) {
        d_.Error(Shown(f), "", why);
        continue;
      }
      if (std::string problem = Sprite::Check(*text, f.extension() == ".svg"); !problem.empty())
        d_.Error(Shown(f), "", problem);
    }
  }

  void Sounds() {
    for (auto& f : FilesUnder(library_.contentDir() / library_.project().audioDir, {".recipe"})) {
      ++sounds;
      auto text = content::detail::ReadTextFile(f, Shown(f), d_);
      if (!text) continue;
      std::istringstream lines(*text);
      std::string line, effects;
      int number = 0;
      while (std::getline(lines, line)) {
        // Counts comment and blank lines as well, so the number reported is the line's place in
        // the file.
        ++number;
        // Cut before the character test, so a comment may hold any characters.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        // The cast is needed because std::isalnum is undefined for negative char values. '\r' is
        // among the permitted characters, so files with Windows line ends pass.
        for (char ch : line)
          if (!std::isalnum(static_cast<unsigned char>(ch)) && std::string(" \t\r.,-+:%").find(ch) == std::string::npos)
            d_.Error(Shown(f), "line " + std::to_string(number),
                     std::string("unexpected character '") + ch + "' in a sound recipe");
        // Gathers the text of the whole recipe, since the synth effect may stand on any line.
        effects += line;
      }
      if (effects.empty())
        d_.Error(Shown(f), "", "the recipe makes no sound (it has no effects)");
      else if (effects.find("synth") == std::string::npos)
        d_.Error(Shown(f), "", "the recipe has no synth effect to make a sound from");
    }
  }

  // Those no template uses yet are checked too; the ones in use were read
  // already and are not read again.
  void Animations() {
    for (auto& f : FilesUnder(library_.contentDir(), {".json"})) {
      // extension() gives only the last suffix, ".json" for "walk.anim.json", so the full ending
      // is tested here.
      if (!f.filename().string().ends_with(".anim.json")) continue;
      ++animations;
      // Passed relative to the content folder and with forward slashes on every platform.
      content::LoadAnimationFile(library_, f.lexically_relative(library_.contentDir()).generic_string(), d_);
    }
  }

  const ContentLibrary& library_;
  Diagnostics& d_;
  std::set<fs::path> usedMaps_;
  std::set<std::string> said_;
};

}  // namespace

int RunValidate(const fs::path& contentDir) {
  std::unique_ptr<Engine> engine;
  if (!Engine::TryGet()) engine = std::make_unique<Engine>();
  content::RegisterEngineComponents();
  Diagnostics d;
  d.KeepOrigins();
  LogCapture log;
  auto library = ContentLibrary::Open(contentDir, d);
  std::optional<Validator> validator;
  if (library) {
    library->SetCheckOnly(true);
    content::ApplyTagsAndLayers(library->project());
    validator.emplace(*library, d);
    validator->Run();
  }
  // What the engine itself says while content is built counts too.
  for (const LogEntry& e : log.entries())
    if (e.level == LogLevel::Error && !(validator && validator->Said(e.text))) d.Error("log", "", e.text);
  // A broken template is met again wherever it is used; say each thing once.
  std::set<std::string> said;
  for (const auto& p : d.problems())
    if (said.insert(p.Format()).second) std::printf("%s\n", p.Format().c_str());
  if (!d.ok()) {
    std::printf("%zu problem%s in %s\n", said.size(), said.size() == 1 ? "" : "s", contentDir.string().c_str());
    return 1;
  }
  std::printf(
      "content is valid: %d scenes, %zu templates, %d maps, %d config assets, %d sprites, %d sounds, %d animations\n",
      validator->scenes, library->templates().size(), validator->maps, validator->assets, validator->sprites,
      validator->sounds, validator->animations);
  return 0;
}

}  // namespace bs
