/*
 * Tells a level's container where to find the one instance of each manager. Scene objects must
 * already exist for the FromScene bindings, while the menu manager is made from a template. A new
 * manager type needs a binding here before other objects can ask for it.
 */
#include "GameInstaller.h"

#include "frontend/MenuManager.h"
#include "frontend/MenuUIManager.h"
#include "frontend/ShopManager.h"
#include "frontend/ShopUIManager.h"
#include "player/AimingLine.h"
#include "player/PlayerInput.h"
#include "round/CoinManager.h"
#include "round/CoinRewardUI.h"
#include "round/EnemyManager.h"
#include "round/GameManager.h"
#include "round/LevelManager.h"
#include "round/ObjectPooling.h"
#include "round/UIManager.h"
#include "services/AdmobBanner.h"
#include "services/AdmobInterstitial.h"
#include "services/AdmobOpenApp.h"
#include "services/AdmobRewardedVideo.h"
#include "services/GameAnalyticsManager.h"

namespace KX {

void GameInstaller::InstallBindings(bs::inject::Container& container) {
  // The template comes from the installer's own data field, registered in RegisterGameComponents.
  container.Bind<MenuManager>().FromNewTemplate(_menuManagerTemplate);
  container.Bind<GameManager>().FromScene();
  // Marked NonLazy, so it does not wait until another object asks for it.
  container.Bind<UIManager>().FromScene().NonLazy();
  container.Bind<MenuUIManager>().FromScene();
  container.Bind<ObjectPooling>().FromScene();
  container.Bind<AimingLine>().FromScene();
  container.Bind<LevelManager>().FromScene();
  container.Bind<ShopManager>().FromScene();
  container.Bind<ShopUIManager>().FromScene();
  container.Bind<EnemyManager>().FromScene();
  container.Bind<CoinRewardUI>().FromScene();
  container.Bind<CoinManager>().FromScene();
  container.Bind<PlayerInput>().FromScene();
  container.Bind<AdmobOpenApp>().FromScene();
  container.Bind<AdmobRewardedVideo>().FromScene();
  container.Bind<AdmobInterstitial>().FromScene();
  container.Bind<AdmobBanner>().FromScene();
  // Supplies its own binding, so changes to how it is made belong in that class.
  GameAnalyticsManager::Bind(container);
}

}  // namespace KX
