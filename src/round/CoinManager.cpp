/*
 * Carries the round's coins from play to the saved balance. They gather in _currentLevelCoin, and
 * the level-completed event then shows them, starts the coin flight and credits the store. The
 * flight calls back into DisplayCoin when it ends, which puts the new balance on the win panel.
 */
#include "round/CoinManager.h"

#include <algorithm>
#include <limits>

#include "platform/inject/Container.h"
#include "platform/prefs/SecurePrefs.h"
#include "platform/ui/Text.h"
#include "round/CoinRewardUI.h"
#include "round/LevelManager.h"
#include "round/UIManager.h"
#include "shared/PlayEvents.h"
#include "shared/SaveKeys.h"

namespace KX {

void CoinManager::Constructor(UIManager* uiManager, CoinRewardUI* rewardUI) {
  _uiManager = uiManager;
  _coinRewardUI = rewardUI;
}

void CoinManager::Inject(bs::inject::Container& container) { container.Call(this, &CoinManager::Constructor); }

void CoinManager::OnEnable() {
  // The events are static and are given this object's pointer, so each subscription here needs its
  // match in OnDisable.
  PlayEvents::onDoubleKill.Subscribe<&CoinManager::DoubleKillCoin>(this);
  LevelManager::OnLevelCompleted.Subscribe<&CoinManager::CoinCalculation>(this);
}

void CoinManager::OnDisable() {
  PlayEvents::onDoubleKill.Unsubscribe<&CoinManager::DoubleKillCoin>(this);
  LevelManager::OnLevelCompleted.Unsubscribe<&CoinManager::CoinCalculation>(this);
}

void CoinManager::DisplayCoin() {
  if (_uiManager && _uiManager->_totalCoinWinPanelTxt)
    _uiManager->_totalCoinWinPanelTxt->text = std::to_string(bs::SecurePrefs::GetInt(SaveKeys::Coin));
}

void CoinManager::GainedCoinUI() {
  if (_uiManager && _uiManager->_gainedCoinsTxt) _uiManager->_gainedCoinsTxt->text = std::to_string(_currentLevelCoin);
  if (_coinRewardUI) _coinRewardUI->StartRoutine(_coinRewardUI->Move());
}

int CoinManager::SaturatingAdd(long long a, long long b) {
  // Summed in 64 bits before the clamp: 2147483647 + 4 stays 2147483647, and -5 + 3 gives 0.
  return static_cast<int>(std::clamp(a + b, 0LL, static_cast<long long>(std::numeric_limits<int>::max())));
}

void CoinManager::CreditBalance(int coins, int times) {
  // One factor is widened before the product: 2000000000 coins times 2 would overflow an int.
  bs::SecurePrefs::SetInt(
      SaveKeys::Coin, SaturatingAdd(bs::SecurePrefs::GetInt(SaveKeys::Coin), static_cast<long long>(coins) * times));
  bs::SecurePrefs::Save();
}

void CoinManager::CoinCalculation() {
  // The flight reads the balance only after its waits (15 coins of 0.2 s by default), when the
  // credit below is done.
  GainedCoinUI();
  CreditBalance(_currentLevelCoin);
}

}  // namespace KX
