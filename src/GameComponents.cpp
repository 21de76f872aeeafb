/*
 * Describes the installer inline and hands the rest of the registration to one function per area
 * of the game, all behind one flag.
 */
#include "GameComponents.h"

#include "GameInstaller.h"
#include "platform/content/ComponentRegistry.h"

namespace KX {

void RegisterGameComponents() {
  static bool done = false;
  if (done) return;
  // Set before the work, so a nested call would return at once.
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
