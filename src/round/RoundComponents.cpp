/*
 * Registers the round's components with the content system under string names, along with the
 * fields and methods each one offers there. One call of RegisterRoundComponents also declares the
 * level settings. UIManager and ObjectPooling add a check that returns the first problem it finds
 * as text, and an empty string when it finds none.
 */
#include "round/RoundComponents.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/content/builtin/AssetFields.h"
#include "platform/ui/Text.h"
#include "round/CoinManager.h"
#include "round/CoinRewardUI.h"
#include "round/EnemyManager.h"
#include "round/GameManager.h"
#include "round/HudClearance.h"
#include "round/LevelAssets.h"
#include "round/LevelManager.h"
#include "round/ObjectPooling.h"
#include "round/StarManager.h"
#include "round/UIManager.h"
#include "shared/Tags.h"

namespace bs::content {

// A specialization of a bs::content template cannot be written inside KX, and it has to be
// declared before its first use. It therefore comes ahead of the registration of poolItems, whose
// elements are PoolItem records.
template <>
struct RecordDescription<KX::PoolItem> {
  static void Describe(TypeBuilder<KX::PoolItem>& d) {
    // The registered name has no trailing underscore: template is a keyword in C++, but not in a
    // string.
    d.Field("template", &KX::PoolItem::template_)
        .Field("quantity", &KX::PoolItem::quantity)
        .Field("shouldExpand", &KX::PoolItem::shouldExpand);
  }
};

}  // namespace bs::content

namespace KX {

using bs::content::RegisterComponent;
using bs::content::TypeBuilder;

void RegisterRoundComponents() {
  DeclareLevelSettings();
  RegisterComponent<GameManager>("GameManager", [](TypeBuilder<GameManager>& d) {
    // The strings are separate from the C++ identifiers: renaming a member leaves the registered
    // name as it was, while changing a string changes the name that content has to use.
    d.Field("_doubleKill", &GameManager::_doubleKill)
        .Field("_doubleCoinsButton", &GameManager::_doubleCoinsButton)
        .Method("NextScene", &GameManager::NextScene)
        .Method("SkipScene", &GameManager::SkipScene)
        .Method("WatchAdsForCoin", &GameManager::WatchAdsForCoin)
        .Method("ResetScene", &GameManager::ResetScene)
        .Method("ResetFailedScene", &GameManager::ResetFailedScene)
        .Injected();
  });
  // There are no fields to set: the levels come from the open content or SetLevelAssets, and the
  // two managers arrive through Inject.
  RegisterComponent<LevelManager>("LevelManager", [](TypeBuilder<LevelManager>& d) { d.Injected(); });
  RegisterComponent<UIManager>("UIManager", [](TypeBuilder<UIManager>& d) {
    d.Field("_totalCoinWinPanelTxt", &UIManager::_totalCoinWinPanelTxt)
        .Field("_gainedCoinsTxt", &UIManager::_gainedCoinsTxt)
        .Field("_missesTxt", &UIManager::_missesTxt)
        .Field("_bulletTxt", &UIManager::_bulletTxt)
        .Field("_leveNumberCompleteTXT", &UIManager::_leveNumberCompleteTXT)
        .Field("_leveNumberInGameTXT", &UIManager::_leveNumberInGameTXT)
        .Field("_gameUI", &UIManager::_gameUI)
        .Field("_gameOverPanel", &UIManager::_gameOverPanel)
        .Field("_gameOverTitleTxt", &UIManager::_gameOverTitleTxt)
        .Field("_nAvailableAds", &UIManager::_nAvailableAds)
        .Field("_winPanel", &UIManager::_winPanel)
        .Field("_skipButton", &UIManager::_skipButton)
        .Field("_restartButton", &UIManager::_restartButton)
        .Field("_endingPanel", &UIManager::_endingPanel)
        .Field("_star", &UIManager::_star)
        .Field("_closeDuration", &UIManager::_closeDuration)
        .Injected()
        .Check([](const UIManager& hud) -> std::string {
          // Without them a round ends unseen, or its bullets are not shown.
          if (!hud._winPanel) return "_winPanel names no object: a won round would show nothing";
          if (!hud._gameOverPanel) return "_gameOverPanel names no object: a lost round would show nothing";
          if (!hud._bulletTxt) return "_bulletTxt names no Text: the bullets left are not shown";
          // Reached only when the three references above are set, so a HUD with a missing panel
          // reports that first, and its overlaps only once the panel is named.
          return HudClearanceProblem(hud);
        });
  });
  RegisterComponent<EnemyManager>("EnemyManager", [](TypeBuilder<EnemyManager>& d) { d.Injected(); });
  RegisterComponent<StarManager>("StarManager", [](TypeBuilder<StarManager>& d) {
    d.Field("_starPopClip", &StarManager::_starPopClip)
        .Field("_firstStarDelay", &StarManager::_firstStarDelay)
        .Field("_starInterval", &StarManager::_starInterval)
        .Injected();
  });
  RegisterComponent<CoinManager>("CoinManager", [](TypeBuilder<CoinManager>& d) { d.Injected(); });
  RegisterComponent<CoinRewardUI>("CoinRewardUI", [](TypeBuilder<CoinRewardUI>& d) {
    d.Field("startPoint", &CoinRewardUI::startPoint)
        .Field("endPoint", &CoinRewardUI::endPoint)
        .Field("coinTemplate", &CoinRewardUI::coinTemplate)
        .Field("moveDuration", &CoinRewardUI::moveDuration)
        .Field("_coinQty", &CoinRewardUI::_coinQty)
        .Method("MoveCoinsAnimation", &CoinRewardUI::MoveCoinsAnimation)
        .Injected();
  });
  RegisterComponent<ObjectPooling>("ObjectPooling", [](TypeBuilder<ObjectPooling>& d) {
    // Rows without a template are passed over, and so is an active template with another tag. The
    // search stops at the first bullet template stored active, so with two such rows the second is
    // named only after the first has been changed.
    d.Field("poolItems", &ObjectPooling::poolItems).Injected().Check([](const ObjectPooling& pool) -> std::string {
      // A pooled bullet made active is shot: counted before play begins.
      for (const PoolItem& item : pool.poolItems)
        if (item.template_ && item.template_->storedActive() &&
            (item.template_->tag() == Tags::PlayerBullet || item.template_->tag() == Tags::EnemyBullet))
          return "the bullet template '" + item.template_->name() +
                 "' is stored active: each pooled copy would count as a shot before play (set \"active\": false)";
      return "";
    });
  });
}

}  // namespace KX
