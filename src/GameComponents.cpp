/*
 * Gathers the registration functions of each area behind one call, so that names written in level
 * data resolve to these C++ types.
 */
#include "GameComponents.h"

#include "GameInstaller.h"
#include "enemies/EnemyComponents.h"
#include "frontend/FrontendComponents.h"
#include "platform/content/ComponentRegistry.h"
#include "player/PlayerComponents.h"
#include "props/PropComponents.h"
#include "round/RoundComponents.h"
#include "services/ServiceComponents.h"
#include "startup/StartupComponents.h"

namespace KX {

void RegisterGameComponents() {
  static bool done = false;
  if (done) return;
  // Set before the registrations below, so a call made from within one of them would return at
  // once.
  done = true;
  bs::content::RegisterComponent<GameInstaller>("GameInstaller", [](bs::content::TypeBuilder<GameInstaller>& d) {
    d.Field("_menuManagerTemplate", &GameInstaller::_menuManagerTemplate);
  });
  RegisterRoundComponents();
  RegisterPlayerComponents();
  RegisterEnemyComponents();
  RegisterPropComponents();
  RegisterFrontendComponents();
  RegisterServiceComponents();
  RegisterStartupComponents();
}

}  // namespace KX
