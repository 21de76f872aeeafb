#include "startup/LoadingManager.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/inject/Container.h"
#include "platform/prefs/PlainPrefs.h"
#include "platform/ui/Text.h"
#include "startup/LoadingUIManager.h"

namespace KX {

void LoadingManager::Inject(bs::inject::Container& container) { container.Call(this, &LoadingManager::Constructor); }

bs::Routine LoadingManager::LoadSceneAsync() {
  co_await bs::Wait::Seconds(0.5f);
  const int index = bs::PlainPrefs::GetInt("CurrentLevelIndex");
  if (_uiLoading && _uiLoading->_loadingText) _uiLoading->_loadingText->text = "Loading Level " + std::to_string(index);
  if (bs::GameObject* bg = _bg.get()) bg->scene().Destroy(*bg);
  const std::string scene = bs::PlainPrefs::HasKey("CurrentLevelIndex") && index >= 2
                                ? "Level " + std::to_string(index)
                                : std::string("Level 1");
  auto op = bs::SceneManager::LoadSceneAsync(scene);
  while (!op->isDone()) co_await bs::Wait::NextFrame();
}

}  // namespace KX
