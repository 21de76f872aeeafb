#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Scene.h"

namespace bs {

// Progress of an asynchronous scene load. With activation held back the load
// stops at 0.9 until `allowSceneActivation` is set. A load that cannot happen
// is done at once and failed, its progress left at 0.
class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool failed() const { return failed_; }
  bool allowSceneActivation = true;

 private:
  friend class SceneManager;
  void Fail() {
    done_ = true;
    failed_ = true;
  }

  std::string sceneName_;
  float progress_ = 0;
  bool done_ = false;
  bool failed_ = false;
};

// The build list, the active scene and the scene kept across loads. Loads take
// effect at the end of the frame that asked for them, so the rest of that
// frame still sees the old scene as active.
class SceneManager {
 public:
  // Fills a new scene with its objects, or says why it cannot.
  using Builder = std::function<bool(Scene& scene, std::string& error)>;

  SceneManager();
  ~SceneManager();

  void SetBuildList(std::vector<std::string> sceneNames);
  const std::vector<std::string>& buildList() const { return buildList_; }
  // Builds scenes that have no builder of their own (the content loader).
  void SetDefaultBuilder(Builder builder) { defaultBuilder_ = std::move(builder); }
  // A scene made in code; it joins the build list if it is not on it.
  void AddScene(const std::string& name, Builder builder);

  Scene& active() { return *active_; }
  Scene& persistent() { return *persistent_; }

  // Engine side: applies a requested load; returns true when the scene changed.
  bool ApplyPendingLoad();
  void AdvanceAsync();
  // Loads a scene right now (start-up and tools).
  bool LoadNow(const std::string& name);
  void Shutdown();

  // The game's calls.
  static void LoadScene(std::string_view name);
  static void LoadScene(int buildIndex);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  static Scene& GetActiveScene();
  static int sceneCountInBuildSettings();
  static std::string SceneNameByBuildIndex(int buildIndex);
  static int BuildIndexOf(std::string_view name);
  // The active scene first, then the one kept across loads.
  static std::vector<Scene*> LoadedScenes();
  // The first component of the type in the loaded scenes, in that order,
  // inactive objects included: for tools that read a running game.
  template <class T>
  static T* FindInLoadedScenes() {
    for (const Scene* scene : LoadedScenes())
      if (T* found = scene->FindObjectOfType<T>(true)) return found;
    return nullptr;
  }
  static void DontDestroyOnLoad(GameObject& object);

 private:
  static SceneManager& Current();
  bool Request(std::string_view name, std::shared_ptr<AsyncOperation> op);

  std::vector<std::string> buildList_;
  std::map<std::string, Builder, std::less<>> builders_;
  Builder defaultBuilder_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::string pendingName_;
  std::shared_ptr<AsyncOperation> pendingAsync_;
};

}  // namespace bs
