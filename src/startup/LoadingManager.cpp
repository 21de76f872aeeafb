#include "startup/LoadingManager.h"

#include <optional>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/inject/Container.h"
#include "platform/prefs/PlainPrefs.h"
#include "platform/ui/Text.h"
#include "round/LevelAssets.h"
#include "round/LevelProgress.h"
#include "startup/LoadingUIManager.h"

namespace KX {
namespace {

constexpr const char* kIndexKey = "CurrentLevelIndex";

// The highest level of the build list not above `wanted`, else the lowest one.
std::optional<int> ExistingLevelFor(int wanted) {
  std::optional<int> below, lowest;
  for (int i = 0; i < bs::SceneManager::sceneCountInBuildSettings(); ++i) {
    const std::string name = bs::SceneManager::SceneNameByBuildIndex(i);
    if (name.rfind("Level ", 0) != 0) continue;
    const std::optional<int> n = LevelNumberOf(name);
    if (!n) continue;
    if (*n <= wanted && (!below || *n > *below)) below = n;
    if (!lowest || *n < *lowest) lowest = n;
  }
  return below ? below : lowest;
}

}  // namespace

int LoadingManager::LevelToOpen() {
  const int reached = LevelProgress::HighestLevelReached();
  const std::optional<int> existing = ExistingLevelFor(reached);
  if (!existing) {
    bs::Log::Error("the build list has no level scene to open");
    return reached;
  }
  if (*existing != reached) {
    // A saved level without a scene (a store from a build with more levels,
    // or a damaged value): open the nearest level there is and remember it,
    // so that the repair happens once.
    bs::Log::Warning("saved level " + std::to_string(reached) + " has no scene; opening Level " +
                     std::to_string(*existing) + " instead");
    LevelProgress::RepairHighest(*existing);
    if (bs::PlainPrefs::GetInt(kIndexKey) > *existing) {
      bs::PlainPrefs::SetInt(kIndexKey, *existing);
      bs::PlainPrefs::Save();
    }
  }
  return *existing;
}

void LoadingManager::Inject(bs::inject::Container& container) { container.Call(this, &LoadingManager::Constructor); }

bs::Routine LoadingManager::LoadSceneAsync() {
  co_await bs::Wait::Seconds(0.5f);
  const int level = LevelToOpen();
  if (_uiLoading && _uiLoading->_loadingText) _uiLoading->_loadingText->text = "Loading Level " + std::to_string(level);
  if (bs::GameObject* bg = _bg.get()) bg->scene().Destroy(*bg);
  auto op = bs::SceneManager::LoadSceneAsync("Level " + std::to_string(level));
  while (!op->isDone()) co_await bs::Wait::NextFrame();
}

}  // namespace KX
