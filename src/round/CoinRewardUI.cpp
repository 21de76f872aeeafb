#include "round/CoinRewardUI.h"

#include "platform/core/Scene.h"
#include "platform/inject/Container.h"
#include "platform/tween/Tween.h"
#include "round/CoinManager.h"

namespace KX {

void CoinRewardUI::Inject(bs::inject::Container& container) { container.Call(this, &CoinRewardUI::Constructor); }

bs::GameObject* CoinRewardUI::FreeCoin() {
  if (!coinTemplate || !startPoint) return nullptr;
  if (coinsFrom_ != coinTemplate) {  // coins of another look
    for (const auto& c : coins_)
      if (bs::GameObject* o = c.get()) o->scene().Destroy(*o);
    coins_.clear();
    coinsFrom_ = coinTemplate;
  }
  for (const auto& c : coins_)
    if (bs::GameObject* o = c.get(); o && !o->activeSelf()) return o;
  bs::GameObject& coin = gameObject().scene().Instantiate(*coinTemplate, &startPoint->transform());
  coin.SetActive(false);
  coinHome_ = coin.transform().localPosition();
  coins_.emplace_back(&coin);
  return &coin;
}

bs::Routine CoinRewardUI::Move() {
  // This flight's own coin: another flight may be in the air at the same time.
  const bs::Ref<bs::GameObject> coin = endPoint ? FreeCoin() : nullptr;
  for (int i = 0; static_cast<float>(i) < _coinQty; ++i) {
    if (bs::GameObject* c = coin.get()) {
      bs::Tween::Kill(c->transform());  // the last leg's, should it not have ended yet
      c->transform().SetLocalPosition(coinHome_);
      c->SetActive(true);
      bs::Tween::Move(c->transform(), endPoint->transform().position(), moveDuration);
    }
    co_await bs::Wait::Seconds(moveDuration);
    // A landed coin has done its part and leaves the screen.
    if (bs::GameObject* c = coin.get()) c->SetActive(false);
  }
  if (_coinManager) _coinManager->DisplayCoin();
}

}  // namespace KX
