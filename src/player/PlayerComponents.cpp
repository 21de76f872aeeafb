#include "GameComponents.h"
#include "platform/content/ComponentRegistry.h"
#include "player/AimingLine.h"
#include "player/PlayerBullet.h"
#include "player/PlayerInput.h"

namespace KX {

using bs::content::RegisterComponent;
using bs::content::TypeBuilder;

void RegisterPlayerComponents() {
  RegisterComponent<PlayerInput>("PlayerInput", [](TypeBuilder<PlayerInput>& d) { d.Field("_canShoot", &PlayerInput::_canShoot); });
  RegisterComponent<AimingLine>("AimingLine", [](TypeBuilder<AimingLine>&) {});
  RegisterComponent<PlayerBullet>("PlayerBullet", [](TypeBuilder<PlayerBullet>&) {});
}

}  // namespace KX
