/*
 * Shows either the menu overlay or the game UI of a level scene, judged by one flag that Start
 * reads from the menu manager. Injection has to come before Start, though a manager that is absent
 * is skipped. A click on the start button is only passed on to the menu manager; nothing here
 * hides the overlay on that click.
 */
#include "frontend/MenuUIManager.h"

#include "frontend/MenuManager.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/device/Device.h"
#include "platform/inject/Container.h"
#include "platform/prefs/SecurePrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"  // Button.h needs it first
#include "platform/ui/Text.h"
#include "round/LevelManager.h"
#include "round/UIManager.h"
#include "shared/SaveKeys.h"

namespace KX {

void MenuUIManager::Constructor(UIManager* uiManager, LevelManager* levelManager, MenuManager* menuManager) {
  _uiManager = uiManager;
  _levelManager = levelManager;
  _menuManager = menuManager;
}

void MenuUIManager::Inject(bs::inject::Container& container) { container.Call(this, &MenuUIManager::Constructor); }

void MenuUIManager::Awake() {
  // A holder whose object is already destroyed does not count, so a new scene's overlay can take
  // the slot over.
  if (MenuUIManager* current = instance_.get(); current && current != this && !current->gameObject().isDestroyed()) {
    gameObject().scene().Destroy(gameObject());
    return;
  }
  instance_ = this;
}

void MenuUIManager::OnDestroy() {
  // A duplicate that removed itself also ends here, and must not clear the slot of the overlay
  // that was kept.
  if (instance_.Is(this)) instance_ = nullptr;
}

void MenuUIManager::Start() {
  if (_startButton)
    _startButton->onClick.AddListener([this] {
      if (MenuManager* menu = _menuManager.get()) menu->GameStarted();
    });
  // Without a level manager the label reads "Level 0".
  int index = _levelManager ? _levelManager->LoadCurrentLevelIndex() : 0;
  if (_levelNumberTxt) _levelNumberTxt->text = "Level " + std::to_string(index);
  MenuManager* menu = _menuManager.get();
  bool started = menu && menu->_gameStarted();
  if (_menuUIParent) _menuUIParent->SetActive(!started);
  if (_uiManager && _uiManager->_gameUI) _uiManager->_gameUI->SetActive(started);
  if (_coinMenuQty) _coinMenuQty->text = std::to_string(bs::SecurePrefs::GetInt(SaveKeys::Coin));
}

void MenuUIManager::RegisterSubmitted() {
  bs::SecurePrefs::SetString(SaveKeys::Id, bs::Device::UniqueIdentifier());
  bs::SecurePrefs::Save();
}

void MenuUIManager::LoadScene(const std::string& scene) { bs::SceneManager::LoadScene(scene); }

}  // namespace KX
