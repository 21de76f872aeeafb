#pragma once

#include "platform/core/Component.h"

namespace bs::inject {
class Container;
}

namespace KX {

class UIManager;
class CoinRewardUI;

// The round's coins: a rate per kill and a bonus per double kill, added to
// the saved balance only when the level is won.
class CoinManager : public bs::Component {
 public:
  static constexpr int kDoubleKillBonus = 4;

  int _currentLevelCoin = 0;  // coins earned in this round

  void Constructor(UIManager* uiManager, CoinRewardUI* rewardUI);
  void Inject(bs::inject::Container& container) override;
  void Start() override { DisplayCoin(); }
  void OnEnable() override;
  void OnDisable() override;

  void AddCoinDuringLevel(int addCoinRate) { _currentLevelCoin = SaturatingAdd(_currentLevelCoin, addCoinRate); }
  void DisplayCoin();
  void GainedCoinUI();
  int GetCurrentLvlCoin() const { return _currentLevelCoin; }

  // a + b held within 0 and the largest balance: a store can be forged (its
  // key ships with the game), and a forged balance must never wrap or go
  // below nothing.
  static int SaturatingAdd(long long a, long long b);
  // Adds `coins` (times `times`) to the saved balance, saturating, and saves.
  static void CreditBalance(int coins, int times = 1);

 private:
  void DoubleKillCoin() { AddCoinDuringLevel(kDoubleKillBonus); }
  void CoinCalculation();

  CoinRewardUI* _coinRewardUI = nullptr;
  UIManager* _uiManager = nullptr;
};

}  // namespace KX
