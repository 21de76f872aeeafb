#include "round/UIManager.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/inject/Container.h"
#include "platform/prefs/SecurePrefs.h"
#include "platform/ui/Text.h"
#include "player/PlayerBullet.h"
#include "player/PlayerInput.h"
#include "round/GameManager.h"
#include "round/LevelManager.h"
#include "services/GameAnalyticsManager.h"

namespace KX {

void UIManager::Constructor(LevelManager* levelManager, PlayerInput* playerInput, GameManager* gameManager) {
  _levelManager = levelManager;
  _playerInput = playerInput;
  _gameManager = gameManager;
}

void UIManager::Inject(bs::inject::Container& container) { container.Call(this, &UIManager::Constructor); }

void UIManager::Awake() {
  if (_winPanel) _winPanel->SetActive(false);
  if (_gameOverPanel) _gameOverPanel->SetActive(false);
  if (_endingPanel) _endingPanel->SetActive(false);
}

void UIManager::Start() {
  // Right from the first frame; the delayed set-up writes it again.
  if (_leveNumberInGameTXT && _levelManager)
    _leveNumberInGameTXT->text = "Level " + std::to_string(_levelManager->RunningLevelNumber());
}

void UIManager::OnEnable() {
  Invoke([this] { InitWithInvoke(); }, 1.0f);
  PlayerBullet::OnBulletShot.Subscribe<&UIManager::UpdateBulletQty>(this);
}

void UIManager::OnDisable() { PlayerBullet::OnBulletShot.Unsubscribe<&UIManager::UpdateBulletQty>(this); }

void UIManager::InitWithInvoke() {
  if (_leveNumberCompleteTXT && _levelManager)
    _leveNumberCompleteTXT->text = "Level " + std::to_string(_levelManager->_currentLevelIndex) + " Complete!";
  if (_totalCoinWinPanelTxt) _totalCoinWinPanelTxt->text = std::to_string(bs::SecurePrefs::GetInt("Coin"));
  const Level* level = _levelManager ? _levelManager->CurrentLevelAsset() : nullptr;
  // Shots fired before this set-up still count: left out, the count would
  // never reach 0 and the round would never end.
  _bulletUICounter = std::max(0, (level ? level->playerSettings.bulletQuantity : 0) - _shotsBeforeSetUp);
  _counterSetUp = true;
  if (_bulletTxt) _bulletTxt->text = "X " + std::to_string(_bulletUICounter);
  if (_shotsBeforeSetUp > 0 && _bulletUICounter == 0) OutOfBullets();
  if (_leveNumberInGameTXT && _levelManager)
    _leveNumberInGameTXT->text = "Level " + std::to_string(_levelManager->LoadCurrentLevelIndex());
}

void UIManager::UpdateBulletQty() {
  if (!_counterSetUp) {
    ++_shotsBeforeSetUp;
    return;
  }
  if (_bulletUICounter == 0) return;
  _bulletUICounter -= 1;
  if (_bulletTxt) _bulletTxt->text = "X " + std::to_string(_bulletUICounter);
  if (_bulletUICounter == 0) OutOfBullets();
}

void UIManager::OutOfBullets() {
  if (_playerInput) _playerInput->_canShoot = false;
  if (_gameManager) StartRoutine(_gameManager->IEGameOver());
}

void UIManager::GameOverUI(const std::string& reason) {
  if (auto* analytics = GameAnalyticsManager::Instance()) analytics->LevelFail();
  if (bs::Text* title = _gameOverTitleTxt.get(); title && !reason.empty()) title->text = reason;
  bs::Log::Info("Round lost: " + (reason.empty() ? std::string("no reason known") : reason));
  if (_gameOverPanel) _gameOverPanel->SetActive(true);
}

void UIManager::StayTuned() {
  if (!_leveNumberCompleteTXT) return;
  _leveNumberCompleteTXT->text =
      "Congrats! You've completed all levels. New levels coming soon. Check for updates regularly!";
  // A sentence in place of the short title: set at the smallest readable
  // title size, and wrapped over the title's lines.
  _leveNumberCompleteTXT->fontSize = kTitleMinFontSize;
  _leveNumberCompleteTXT->wrap = true;
}

void UIManager::ShowEnding() {
  bs::GameObject* ending = _endingPanel.get();
  if (!ending) {
    bs::Log::Warning("the HUD has no ending panel to show after the last level");
    return;
  }
  if (_winPanel) _winPanel->SetActive(false);
  ending->SetActive(true);
}

void UIManager::OpenClosePanelWithDelay(bs::GameObject* panel) { StartRoutine(IEOpenWithDelay(panel)); }

bs::Routine UIManager::IEOpenWithDelay(bs::Ref<bs::GameObject> panel) {
  co_await bs::Wait::Seconds(_closeDuration);
  if (bs::GameObject* p = panel.get()) p->SetActive(!p->activeSelf());
}

}  // namespace KX
