/*
 * Reloads a level when one of its files is saved, and shows why it does not load when it fails.
 * PollInput calls Check at intervals; Check compares file stamps and, once the saves settle, asks
 * SceneManager for the scene, which comes back to Build through the builder registered in the
 * constructor. Build renews the stamps, reads from a snapshot of the files and keeps that snapshot
 * if the level loads. A failure fills problems_, which Draw paints over the view and which lets a
 * restart use the last good snapshot.
 */
#include "platform/app/LevelWatch.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/content/Content.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/AssetReader.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Painter.h"
#include "platform/render/Screen.h"
#include "platform/ui/Fonts.h"

namespace bs {
namespace {

// A file that cannot be read or parsed gives a discarded value instead of an exception. It is
// neither object nor array, so callers find no names in it, as when a save is caught half written.
nlohmann::json ReadJson(const std::filesystem::path& file) {
  std::string error;
  auto text = AssetReader::Read(file, error);
  return text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json(nlohmann::json::value_t::discarded);
}

// Tiled template files named anywhere in the map (objects of layers and groups).
void CollectTemplates(const nlohmann::json& node, const std::filesystem::path& dir,
                      std::vector<std::filesystem::path>& out, int depth) {
  // Bounds the recursion, so that a deeply nested file cannot exhaust the stack.
  if (depth > 200) return;
  if (node.is_object()) {
    auto it = node.find("template");
    if (it != node.end() && it->is_string()) out.push_back((dir / it->get<std::string>()).lexically_normal());
  }
  if (node.is_structured())
    for (const auto& child : node) CollectTemplates(child, dir, out, depth + 1);
}

std::string Shown(const std::filesystem::path& file) {
  const content::ContentLibrary* library = content::ActiveContent();
  return library ? library->DisplayName(file) : file.string();
}

}  // namespace

LevelWatch::LevelWatch(SceneManager& scenes, PreparedLevel level, RenderSystem* render, bool headless, float frameTime)
    : level_(std::move(level)), render_(render), pace_(headless), frameTime_(frameTime) {
  // The builder captures `this`, so the watch has to live through any load of this scene.
  scenes.AddScene(level_.sceneName, [this](Scene& scene, std::string& error) { return Build(scene, error); });
  stamps_ = StampFiles(LevelFiles());
  if (render_) render_->AddPass(*this);
}

LevelWatch::~LevelWatch() {
  if (render_) render_->RemovePass(*this);
}

// Lists the scene file, if there is one, then the map and the templates it names. A scene file's
// own "map" entry takes the place of level_.map.
std::vector<std::filesystem::path> LevelWatch::LevelFiles() const {
  std::vector<std::filesystem::path> files;
  std::filesystem::path map = level_.map;
  if (!level_.sceneFile.empty()) {
    files.push_back(level_.sceneFile);
    nlohmann::json scene = ReadJson(level_.sceneFile);
    const content::ContentLibrary* library = content::ActiveContent();
    if (library && scene.is_object() && scene.contains("map") && scene["map"].is_string())
      map = library->contentDir() / scene["map"].get<std::string>();
  }
  if (!map.empty()) {
    files.push_back(map.lexically_normal());
    CollectTemplates(ReadJson(map), map.parent_path(), files, 0);
  }
  // The first file keeps its place. The rest are sorted because std::unique drops only
  // neighbouring duplicates: map, b, a, b becomes map, a, b.
  if (files.size() > 1) std::sort(files.begin() + 1, files.end());
  files.erase(std::unique(files.begin(), files.end()), files.end());
  return files;
}

// Gives one stamp per file in the order given, even for a missing file, so that Check can compare
// two lists by index and a deletion counts as a change.
std::vector<LevelWatch::Stamp> LevelWatch::StampFiles(const std::vector<std::filesystem::path>& files) {
  std::vector<Stamp> stamps;
  for (const std::filesystem::path& file : files) {
    Stamp s;
    s.file = file;
    std::error_code ec;
    s.exists = std::filesystem::is_regular_file(file, ec);
    if (s.exists) {
      s.time = std::filesystem::last_write_time(file, ec);
      s.size = std::filesystem::file_size(file, ec);
    }
    stamps.push_back(std::move(s));
  }
  return stamps;
}

std::vector<std::filesystem::path> LevelWatch::files() const {
  std::vector<std::filesystem::path> out;
  for (const Stamp& s : stamps_) out.push_back(s.file);
  return out;
}

bool LevelWatch::Build(Scene& scene, std::string& error) {
  content::Diagnostics problems;
  // The game restarts the level while its files are known not to load: it
  // restarts as it last loaded, and the problems stay up until a good save.
  if (!reloading_ && !problems_.empty() && !lastGood_.empty() && StampFiles(files()) == stamps_) {
    // This path leaves stamps_ and problems_ alone. A file saved since the failure no longer
    // matches its stamp, so it takes the full build below.
    content::FileSnapshot::Reading reading(lastGood_);
    const bool ok = level_.build(scene, problems);
    problems.LogAll();
    Log::Warning("'" + level_.sceneName + "' restarts as it last loaded: its files do not load");
    if (!ok) error = std::to_string(problems.count()) + " content problems";
    return ok;
  }
  // Stamped before reading, so that a save during the build is seen next
  // time; the list is made afresh, as the map may name other templates now.
  stamps_ = StampFiles(LevelFiles());
  changed_ = false;
  // Built from the texts of this moment, which are kept when they load.
  content::FileSnapshot taken = content::FileSnapshot::Take(files());
  bool ok = false;
  {
    // The block ends this reading before `taken` is moved into lastGood_.
    content::FileSnapshot::Reading reading(taken);
    ok = level_.build(scene, problems);
  }
  problems.LogAll();
  problems_ = problems.problems();
  if (ok) {
    lastGood_ = std::move(taken);
    if (reloading_) Log::Info("reloaded '" + level_.sceneName + "'");
  } else {
    error = std::to_string(problems.count()) + " content problems" +
            (reloading_ ? "; the last good level plays on" : " (bankshot validate lists them)");
    // An empty problems_ means a level that loads, both to Draw and to the restart path above, so
    // a failure that listed nothing still needs an entry.
    if (problems_.empty()) problems_.push_back({level_.sceneName, "", "the level cannot be built"});
  }
  // Cleared last, as the messages above depend on it; the next build counts as a restart unless
  // Check asks for it.
  reloading_ = false;
  return ok;
}

// Waits for saves to settle: changes seen at two polls in a row restart the wait at the second,
// and the first quiet poll at least kSettle later reloads. Returns true when it has asked for a
// reload.
bool LevelWatch::Check(Clock::time_point now) {
  std::vector<Stamp> current = StampFiles(files());
  if (current != stamps_) {
    for (std::size_t i = 0; i < current.size(); ++i)
      if (current[i] != stamps_[i]) changedFiles_.insert(Shown(current[i].file));
    stamps_ = std::move(current);
    changed_ = true;
    changedAt_ = now;
    return false;
  }
  if (!changed_ || now - changedAt_ < kSettle) return false;
  changed_ = false;
  std::string names;
  for (const std::string& name : changedFiles_) names += (names.empty() ? "" : ", ") + name;
  changedFiles_.clear();
  Log::Info(names + " saved: reloading '" + level_.sceneName + "'");
  // Set before the load is asked for, so that Build finds it however soon it runs.
  reloading_ = true;
  SceneManager::LoadScene(level_.sceneName);
  return true;
}

void LevelWatch::PollInput() {
  Clock::time_point now = Clock::now();
  if (pace_) {
    if (frames_ == 0) paceStart_ = now;
    // Due times count from the first frame, not from the last wake-up, so small delays do not add
    // up: at 1/60 s a frame, frame 120 is due 2 s after the start. A late frame does not sleep.
    auto due = paceStart_ + std::chrono::duration_cast<Clock::duration>(
                                std::chrono::duration<double>(static_cast<double>(frames_) * frameTime_));
    if (due > now) {
      std::this_thread::sleep_until(due);
      now = due;
    }
    ++frames_;
  }
  if (now < nextPoll_) return;
  nextPoll_ = now + kPollInterval;
  Check(now);
}

void LevelWatch::Draw(Painter& painter) {
  if (problems_.empty()) {
    text_.Reset();
    return;
  }
  std::string text = "'" + level_.sceneName + "' does not load; the last good level plays on. Save again to reload.";
  for (const content::Problem& p : problems_) text += "\n" + p.Format();
  const PixelRect& view = Screen::view();
  // Sizes follow the view's height: a 540x960 view gives scale 0.5, margin 10, padding 8, font
  // size 14 and a wrap width of 540 - 20 - 16 = 504.
  const float scale = view.h / 1920.0f;
  const float margin = 20 * scale, pad = 16 * scale;
  // At least 1, because a negative width would become a huge one in the cast to Uint32.
  const int wrap = std::max(1, static_cast<int>(view.w - 2 * margin - 2 * pad));
  // The texture is kept between frames and made again when the text or the wrap width changes.
  if (!text_.get() || text != textShown_ || wrap != textWidth_) {
    text_.Reset();
    TTF_Font* font = Fonts::Get(false, false, std::max(10, static_cast<int>(28 * scale)));
    SDL_Surface* surface = font ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 235, 200, 255},
                                                                 static_cast<Uint32>(wrap))
                                : nullptr;
    // With no font or surface nothing is drawn; text_ stays empty, so the next frame tries again.
    if (!surface) return;
    text_ = OwnedTexture::FromSurface(surface);
    SDL_FreeSurface(surface);
    textShown_ = text;
    textWidth_ = wrap;
  }
  const float w = static_cast<float>(text_.width()), h = static_cast<float>(text_.height());
  painter.FillRect({view.x + margin, view.y + margin, view.w - 2 * margin, h + 2 * pad}, {0.35f, 0.02f, 0.02f, 0.85f});
  painter.DrawTexture(text_.get(), {view.x + margin + pad, view.y + margin + pad, w, h}, Color::White());
}

}  // namespace bs
