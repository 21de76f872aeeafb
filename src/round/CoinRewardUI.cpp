#include "round/CoinRewardUI.h"

#include "platform/core/Scene.h"
#include "platform/inject/Container.h"
#include "platform/tween/Tween.h"
#include "round/CoinManager.h"

namespace KX {

void CoinRewardUI::Inject(bs::inject::Container& container) { container.Call(this, &CoinRewardUI::Constructor); }

bs::Routine CoinRewardUI::Move() {
  for (int i = 0; static_cast<float>(i) < _coinQty; ++i) {
    if (coinTemplate && startPoint && endPoint) {
      bs::GameObject& coin = gameObject().scene().Instantiate(*coinTemplate, &startPoint->transform());
      bs::Tween::Move(coin.transform(), endPoint->transform().position(), moveDuration);
      bs::Ref<bs::GameObject> flown = &coin;
      co_await bs::Wait::Seconds(moveDuration);
      // A landed coin has done its part; removing it leaves the screen as an
      // inactive coin would, without keeping one more object per coin.
      if (bs::GameObject* c = flown.get()) {
        c->SetActive(false);
        c->scene().Destroy(*c);
      }
    } else {
      co_await bs::Wait::Seconds(moveDuration);
    }
  }
  if (_coinManager) _coinManager->DisplayCoin();
}

}  // namespace KX
