/*
 * Picks the level to open and loads it, keeping the loading text and the bar up to date. The
 * version check, the sign-in and the cancel button of the update panel all end in LoadScene, where
 * a flag lets the first request start the coroutine. That coroutine pauses briefly, picks the
 * level, removes the background and then polls the load once a frame.
 */
#include "startup/LoadingManager.h"

#include <optional>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/device/Device.h"
#include "platform/inject/Container.h"
#include "platform/prefs/PlainPrefs.h"
#include "platform/ui/Text.h"
#include "round/LevelAssets.h"
#include "round/LevelProgress.h"
#include "shared/IAnalytics.h"
#include "shared/SaveKeys.h"
#include "startup/GooglePlayGameService.h"
#include "startup/LoadingUIManager.h"
#include "startup/VersionChecker.h"

namespace KX {
namespace {

// The highest level of the build list not above `wanted`, else the lowest one.
std::optional<int> ExistingLevelFor(int wanted) {
  // The order of the build list does not matter. With levels 1, 2, 5 and 9, a wanted 7 gives 5,
  // and a wanted 0 has nothing below it and gives the lowest, 1. Both stay empty when the list has
  // no numbered level.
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
  LevelProgress::FollowLevelList();
  const int reached = LevelProgress::HighestLevelReached();
  const std::optional<int> existing = ExistingLevelFor(reached);
  if (!existing) {
    bs::Log::Error("the build list has no level scene to open");
    return reached;
  }
  if (*existing != reached) {
    // A saved level without a scene (a store from a build or content with
    // more levels): open the nearest level there is, but keep the highest
    // level reached as saved, so that the full game gives it back.
    bs::Log::Warning("saved level " + std::to_string(reached) + " has no scene; opening Level " +
                     std::to_string(*existing) + " instead and keeping level " + std::to_string(reached) +
                     " as the highest reached");
    // The current index is only ever lowered here: with level 12 reached and 8 the nearest scene,
    // an index of 12 becomes 8 while an index of 3 stays.
    if (bs::PlainPrefs::GetInt(SaveKeys::CurrentLevelIndex) > *existing) {
      bs::PlainPrefs::SetInt(SaveKeys::CurrentLevelIndex, *existing);
      bs::PlainPrefs::Save();
    }
  }
  return *existing;
}

void LoadingManager::Constructor(VersionChecker* versionChecker, LoadingUIManager* loadingUI,
                                 GooglePlayGameService* gpgs) {
  _versionChecker = versionChecker;
  _uiLoading = loadingUI;
  _gpgs = gpgs;
}

void LoadingManager::Inject(bs::inject::Container& container) {
  container.Call(this, &LoadingManager::Constructor);
  _analytics = container.Resolve<IAnalytics>();
}

void LoadingManager::LoadScene() {
  if (loadStarted_) return;
  // Set before the routine starts and never cleared, so requests made during its half-second pause
  // are dropped too.
  loadStarted_ = true;
  StartRoutine(LoadSceneAsync());
}

bs::Routine LoadingManager::LoadNextSceneAnyCase() {
  co_await bs::Wait::Seconds(3);
  if (_uiLoading && _uiLoading->_loadingText) _uiLoading->_loadingText->text = "Loading....";
  co_await bs::Wait::Seconds(2);
  // Does nothing if another path has begun the load during the 5 s.
  LoadScene();
}

void LoadingManager::UpdateAnalytics() {
  if (!_versionChecker) return;
  if (_analytics)
    _analytics->SendDesignEvent("Update Version: " + std::to_string(_versionChecker->serverVersion()) +
                                ", MandatoryStatus: " + _versionChecker->mandatoryStatus());
}

void LoadingManager::UpdateButton() {
  // Comes first so that the press is reported even when the link is then refused.
  UpdateAnalytics();
  if (!_versionChecker) return;
  // The link comes from the server: only a secure web address leaves the game.
  const std::string& link = _versionChecker->updateLink();
  if (link.rfind("https://", 0) != 0) {
    bs::Log::Error("the update link \"" + link + "\" is not an https address; it is not opened");
    return;
  }
  bs::Device::OpenUrl(link);
}

void LoadingManager::CancelButton() {
  // Declining the update goes on just as a reply without a download link does.
  if (_gpgs) _gpgs->CheckID();
}

bs::Routine LoadingManager::LoadSceneAsync() {
  co_await bs::Wait::Seconds(0.5f);
  const int level = LevelToOpen();
  if (_uiLoading && _uiLoading->_loadingText) _uiLoading->_loadingText->text = "Loading Level " + std::to_string(level);
  if (bs::GameObject* bg = _bg.get()) bg->scene().Destroy(*bg);
  auto op = bs::SceneManager::LoadSceneAsync("Level " + std::to_string(level));
  // The first call comes before any wait: it makes the bar stop its timed fill and start its
  // second half at once.
  if (_uiLoading) _uiLoading->ShowProgress(op->progress());
  while (!op->isDone()) {
    co_await bs::Wait::NextFrame();
    // Runs once more after the frame in which the load finishes, so the bar also gets the final
    // progress.
    if (_uiLoading) _uiLoading->ShowProgress(op->progress());
  }
}

}  // namespace KX
