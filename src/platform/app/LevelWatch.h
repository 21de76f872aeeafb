#pragma once

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/app/LevelSource.h"
#include "platform/content/Diagnostics.h"
#include "platform/content/FileSnapshot.h"
#include "platform/core/Engine.h"
#include "platform/render/OwnedTexture.h"
#include "platform/render/RenderSystem.h"

namespace bs {

// bankshot --watch: reloads the level when one of its files is saved (the
// scene file, the map, the Tiled templates the map uses), keeping the window.
// A level that no longer loads leaves the last good one playing, with its
// problems drawn over it until a save mends them; restarted by the game
// meanwhile, it restarts as it last loaded.
//
// A headless run that watches keeps to real time, so that a save lands in
// the run as it would in a window.
class LevelWatch final : public EngineSystem, public RenderPass {
 public:
  using Clock = std::chrono::steady_clock;

  // Becomes the builder of the level's scene, so that every load of it,
  // first and later, is seen here.
  LevelWatch(SceneManager& scenes, PreparedLevel level, RenderSystem* render, bool headless, float frameTime);
  ~LevelWatch() override;
  LevelWatch(const LevelWatch&) = delete;
  LevelWatch& operator=(const LevelWatch&) = delete;

  void PollInput() override;
  void Draw(Painter& painter) override;

  // Looks at the files as of `now`; asks for the reload once a change has
  // settled. True when it asked.
  bool Check(Clock::time_point now);

  // The files the level was last built from.
  std::vector<std::filesystem::path> files() const;
  // What kept the last build from loading; empty when it loaded.
  const std::vector<content::Problem>& problems() const { return problems_; }

  static constexpr auto kPollInterval = std::chrono::milliseconds(100);
  // A change must rest this long first, so that a file caught half written is not read.
  static constexpr auto kSettle = std::chrono::milliseconds(100);

 private:
  struct Stamp {
    std::filesystem::path file;
    bool exists = false;
    std::filesystem::file_time_type time;
    std::uintmax_t size = 0;
    bool operator==(const Stamp&) const = default;
  };

  bool Build(Scene& scene, std::string& error);
  static std::vector<Stamp> StampFiles(const std::vector<std::filesystem::path>& files);
  std::vector<std::filesystem::path> LevelFiles() const;

  PreparedLevel level_;
  RenderSystem* render_;
  bool pace_;
  float frameTime_;
  std::vector<Stamp> stamps_;
  std::vector<content::Problem> problems_;
  content::FileSnapshot lastGood_;  // the files as the level last loaded
  bool changed_ = false;
  std::set<std::string> changedFiles_;  // since the last reload, as shown
  Clock::time_point changedAt_, nextPoll_, paceStart_;
  long long frames_ = 0;
  bool reloading_ = false;
  OwnedTexture text_;
  std::string textShown_;
  int textWidth_ = 0;
};

}  // namespace bs
