/*
 * Keeps one active scene and one persistent scene, and swaps the active one by name. A load call
 * only records a pending name, with an operation object for asynchronous loads. AdvanceAsync moves
 * that operation's progress on, and ApplyPendingLoad later takes the request and hands it to
 * LoadNow, which builds the replacement completely before the old scene is dropped. The static
 * calls work on the manager owned by the engine, so the engine must exist before they are used.
 */
#include "platform/core/SceneManager.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/inject/Container.h"

namespace bs {
namespace {
constexpr float kAsyncStep = 0.3f;  // three frames to reach the 0.9 hold
}

SceneManager::SceneManager()
    : active_(std::make_unique<Scene>("Untitled", -1)), persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {}

SceneManager::~SceneManager() { Shutdown(); }

// Ends the active scene before the persistent one. The destructor calls this too, and a second run
// finds both pointers null and does nothing. active() and persistent() must not be used
// afterwards.
void SceneManager::Shutdown() {
  active_.reset();
  persistent_.reset();
}

// Replaces the whole list: names that AddScene appended are dropped unless given again, though
// their builders stay registered.
void SceneManager::SetBuildList(std::vector<std::string> sceneNames) { buildList_ = std::move(sceneNames); }

void SceneManager::AddScene(const std::string& name, Builder builder) {
  builders_[name] = std::move(builder);
  if (std::find(buildList_.begin(), buildList_.end(), name) == buildList_.end()) buildList_.push_back(name);
}

SceneManager& SceneManager::Current() { return Engine::Get().scenes(); }

// Only one request is held: a newer one replaces it, while a refused one leaves it untouched. A
// null operation marks a plain load, which ApplyPendingLoad does not hold back for progress.
bool SceneManager::Request(std::string_view name, std::shared_ptr<AsyncOperation> op) {
  if (BuildIndexOf(name) < 0) {
    Log::Error("Scene '" + std::string(name) + "' cannot be loaded: it is not in the build list.");
    return false;
  }
  pendingName_ = std::string(name);
  pendingAsync_ = std::move(op);
  if (pendingAsync_) pendingAsync_->sceneName_ = pendingName_;
  return true;
}

void SceneManager::LoadScene(std::string_view name) { Current().Request(name, nullptr); }

void SceneManager::LoadScene(int buildIndex) {
  std::string name = SceneNameByBuildIndex(buildIndex);
  if (name.empty()) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) + " cannot be loaded: the build list has " +
               std::to_string(sceneCountInBuildSettings()) + " scenes.");
    return;
  }
  LoadScene(name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  auto op = std::make_shared<AsyncOperation>();
  // A refused request still returns an operation, already done and failed, so a caller waiting on
  // isDone() does not wait forever.
  if (!Current().Request(name, op)) op->Fail();
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  std::string name = SceneNameByBuildIndex(buildIndex);
  if (name.empty()) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) + " cannot be loaded.");
    auto op = std::make_shared<AsyncOperation>();
    op->Fail();
    return op;
  }
  return LoadSceneAsync(name);
}

Scene& SceneManager::GetActiveScene() { return Current().active(); }

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(Current().buildList_.size()); }

std::string SceneManager::SceneNameByBuildIndex(int buildIndex) {
  auto& list = Current().buildList_;
  if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) return {};
  return list[static_cast<std::size_t>(buildIndex)];
}

int SceneManager::BuildIndexOf(std::string_view name) {
  auto& list = Current().buildList_;
  auto it = std::find(list.begin(), list.end(), name);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

std::vector<Scene*> SceneManager::LoadedScenes() {
  SceneManager& m = Current();
  return {m.active_.get(), m.persistent_.get()};
}

void SceneManager::DontDestroyOnLoad(GameObject& object) {
  GameObject& root = object.transform().root()->gameObject();
  if (&root != &object)
    Log::Warning("DontDestroyOnLoad only works for root objects; keeping '" + root.name() + "' instead.");
  // LoadNow replaces only the active scene, so a root moved to the persistent one outlives later
  // loads.
  root.scene().MoveRootTo(root, Current().persistent());
}

void SceneManager::AdvanceAsync() {
  if (!pendingAsync_) return;
  // Progress goes 0, 0.3, 0.6, 0.9 and then stays there; only a finished load sets it to 1.
  pendingAsync_->progress_ = std::min(0.9f, pendingAsync_->progress_ + kAsyncStep);
}

bool SceneManager::ApplyPendingLoad() {
  if (pendingName_.empty()) return false;
  if (pendingAsync_ && (pendingAsync_->progress_ < 0.9f || !pendingAsync_->allowSceneActivation)) return false;
  // The request is taken out before loading, so a load asked for by a hook during LoadNow stays
  // pending for a later call instead of being wiped.
  std::string name = std::move(pendingName_);
  pendingName_.clear();
  auto op = std::move(pendingAsync_);
  bool loaded = LoadNow(name);
  if (op && !loaded) {
    op->Fail();
  } else if (op) {
    op->progress_ = 1.0f;
    op->done_ = true;
  }
  return loaded;
}

bool SceneManager::LoadNow(const std::string& name) {
  int index = BuildIndexOf(name);
  auto it = builders_.find(name);
  // A builder registered under the name wins over the default one.
  const Builder* builder = it != builders_.end() ? &it->second : (defaultBuilder_ ? &defaultBuilder_ : nullptr);
  if (!builder) {
    Log::Error("Scene '" + name + "' cannot be loaded: nothing knows how to build it.");
    return false;
  }
  auto scene = std::make_unique<Scene>(name, index);
  // Held by pointer so that the moment it closes, and thus when the new objects wake, can be
  // chosen below.
  auto scope = std::make_unique<Scene::ConstructionScope>(*scene);
  std::string error;
  bool ok = false;
  try {
    ok = (*builder)(*scene, error);
  } catch (const std::exception& e) {
    error = e.what();
  }
  if (!ok) {
    Log::Error("Scene '" + name + "' cannot be loaded: " + (error.empty() ? "its builder failed" : error));
    // Abandoned first, so closing the scope wakes nothing in the half-built scene. The active
    // scene has not been touched and stays in place.
    scope->Abandon();
    scope.reset();
    return false;
  }
  inject::ComposeScene(*scene, scope->CreatedObjects());
  // The old scene goes first so that its objects unsubscribe before the new
  // ones wake up.
  std::unique_ptr<Scene> old = std::exchange(active_, std::move(scene));
  // active_ already holds the new scene here, so destruction hooks that ask for the active scene
  // get that one.
  old.reset();
  // Before the new objects wake: what decides a round draws the same numbers on every load.
  PlayRandom::Restart();
  // Closing the scope runs the new objects' waking hooks, with injection done and their scene
  // already active.
  scope.reset();
  return true;
}

}  // namespace bs
