/*
 * Awake keeps one live instance and destroys the object of a later one, while a delayed routine
 * raises the started flag, which stays raised for that instance.
 */
#include "frontend/MenuManager.h"

#include "platform/core/Scene.h"

namespace KX {

void MenuManager::Awake() {
  MenuManager* current = instance_.get();
  if (!current || current->gameObject().isDestroyed()) {
    instance_ = this;
  } else if (current != this) {
    gameObject().scene().Destroy(gameObject());
  }
}

bs::Routine MenuManager::IEGameStarted() {
  co_await bs::Wait::Seconds(0.1f);
  gameStarted_ = true;
}

}  // namespace KX
