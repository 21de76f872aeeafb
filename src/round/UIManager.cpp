/*
 * Drives the level HUD from the round's signals and opens the panels that end a round. A shot
 * event is passed to the round, and the round's own notifications then update the bullet label or
 * report that the bullets are gone. One second after enabling, a delayed set-up fills in the
 * labels and lets the counter go live. If the bullets ran out before that, the game over is held
 * back until the set-up runs.
 */
#include "round/UIManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/inject/Container.h"
#include "platform/prefs/SecurePrefs.h"
#include "platform/ui/Text.h"
#include "player/PlayerInput.h"
#include "round/GameManager.h"
#include "round/LevelManager.h"
#include "round/Round.h"
#include "shared/IAnalytics.h"
#include "shared/PlayEvents.h"
#include "shared/SaveKeys.h"

namespace KX {

void UIManager::Constructor(LevelManager* levelManager, PlayerInput* playerInput, GameManager* gameManager) {
  _levelManager = levelManager;
  _playerInput = playerInput;
  _gameManager = gameManager;
  _round = gameManager ? &gameManager->round() : nullptr;
}

void UIManager::Inject(bs::inject::Container& container) {
  container.Call(this, &UIManager::Constructor);
  _analytics = container.Resolve<IAnalytics>();
}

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
  // The set-up runs a second later, so play can begin before it; the two flags below cover that
  // gap.
  Invoke([this] { InitWithInvoke(); }, 1.0f);
  PlayEvents::OnBulletShot.Subscribe<&UIManager::UpdateBulletQty>(this);
  if (!_round) return;
  bulletsWatch_ = _round->bulletsChanged.Subscribe([this](const BulletsChanged& e) { ShowBullets(e.left); });
  outWatch_ = _round->outOfBullets.Subscribe([this](const KX::OutOfBullets&) {
    if (_counterSetUp)
      OutOfBullets();
    else
      _outBeforeSetUp = true;
  });
}

void UIManager::OnDisable() {
  PlayEvents::OnBulletShot.Unsubscribe<&UIManager::UpdateBulletQty>(this);
  // Mirrors OnEnable: without a round no watches were taken, so there are none to give back.
  if (!_round) return;
  _round->bulletsChanged.Unsubscribe(bulletsWatch_);
  _round->outOfBullets.Unsubscribe(outWatch_);
}

int UIManager::bulletUICounter() const { return _counterSetUp && _round ? _round->bulletsLeft() : 0; }

void UIManager::ShowBullets(int left) {
  if (_bulletTxt) _bulletTxt->text = "X " + std::to_string(left);
}

void UIManager::InitWithInvoke() {
  if (_leveNumberCompleteTXT && _levelManager)
    _leveNumberCompleteTXT->text = "Level " + std::to_string(_levelManager->_currentLevelIndex) + " Complete!";
  if (_totalCoinWinPanelTxt) _totalCoinWinPanelTxt->text = std::to_string(bs::SecurePrefs::GetInt(SaveKeys::Coin));
  // Shots fired before this set-up have counted: the round holds them.
  _counterSetUp = true;
  ShowBullets(bulletUICounter());
  if (_outBeforeSetUp) OutOfBullets();
  if (_leveNumberInGameTXT && _levelManager)
    _leveNumberInGameTXT->text = "Level " + std::to_string(_levelManager->LoadCurrentLevelIndex());
}

// The bullet's activation is the shot; the round's count stops at 0.
void UIManager::UpdateBulletQty() {
  if (_round) _round->BulletShot();
}

void UIManager::OutOfBullets() {
  // Shooting is blocked before the routine starts, so no further shot is accepted while the game
  // over plays out.
  if (_playerInput) _playerInput->_canShoot = false;
  if (_gameManager) StartRoutine(_gameManager->IEGameOver());
}

void UIManager::GameOverUI(const std::string& reason) {
  if (_analytics) _analytics->LevelFail();
  // An empty reason leaves the title with the text it already has.
  if (bs::Text* title = _gameOverTitleTxt.get(); title && !reason.empty()) title->text = reason;
  bs::Log::Info("Round lost: " + (reason.empty() ? std::string("no reason known") : reason));
  if (_gameOverPanel) _gameOverPanel->SetActive(true);
}

// Needs to come after the delayed set-up, which writes the level-complete line into the same label
// and would replace this message.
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
  // Checked before the win panel is hidden, so a HUD without an ending panel keeps the win panel
  // on screen.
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
  // Toggles the state found after the wait, not the one at the call: two calls within the delay
  // flip the panel twice and leave it as it was. The reference is read again because the panel may
  // have gone meanwhile.
  if (bs::GameObject* p = panel.get()) p->SetActive(!p->activeSelf());
}

}  // namespace KX
