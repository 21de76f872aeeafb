#include "round/CoinRewardUI.h"

#include "platform/core/Scene.h"
#include "platform/inject/Container.h"
#include "platform/tween/Tween.h"
#include "round/CoinManager.h"

namespace KX {

void CoinRewardUI::Inject(bs::inject::Container& container) { container.Call(this, &CoinRewardUI::Constructor); }

bs::GameObject* CoinRewardUI::Coin() {
  if (!coinTemplate || !startPoint) return nullptr;
  bs::GameObject* coin = coin_.get();
  if (coin && coinMadeFrom_ == coinTemplate) return coin;
  if (coin) coin->scene().Destroy(*coin);
  coin = &gameObject().scene().Instantiate(*coinTemplate, &startPoint->transform());
  coin->SetActive(false);
  coin_ = coin;
  coinMadeFrom_ = coinTemplate;
  coinHome_ = coin->transform().localPosition();
  return coin;
}

bs::Routine CoinRewardUI::Move() {
  for (int i = 0; static_cast<float>(i) < _coinQty; ++i) {
    bs::GameObject* coin = endPoint ? Coin() : nullptr;
    if (coin) {
      bs::Tween::Kill(coin->transform());  // the last leg's, should it not have ended yet
      coin->transform().SetLocalPosition(coinHome_);
      coin->SetActive(true);
      bs::Tween::Move(coin->transform(), endPoint->transform().position(), moveDuration);
    }
    co_await bs::Wait::Seconds(moveDuration);
    // A landed coin has done its part and leaves the screen.
    if (bs::GameObject* c = coin_.get()) c->SetActive(false);
  }
  if (_coinManager) _coinManager->DisplayCoin();
}

}  // namespace KX
