/*
 * Makes the player's components known to the content system under string names. Each registration
 * passes a callback that describes the type: the fields content may set, whether it is injected, a
 * method that can be called by name, and a check on required references. State that the components
 * find or compute at run time is left out of these descriptions.
 */
#include "player/PlayerComponents.h"

#include "platform/audio/AudioSource.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/builtin/AssetFields.h"
#include "platform/render/SpriteRenderer.h"
#include "player/AimHint.h"
#include "player/AimingLine.h"
#include "player/AimingLineDots.h"
#include "player/PlayerAim.h"
#include "player/PlayerBullet.h"
#include "player/PlayerBulletSFX.h"
#include "player/PlayerController.h"
#include "player/PlayerInput.h"
#include "player/PlayerRotateAimManager.h"
#include "player/PlayerSfx.h"

namespace KX {

using bs::content::RegisterComponent;
using bs::content::TypeBuilder;

// The strings are the names content refers to, separate from the C++ identifiers, so changing one
// here means changing the content that uses it.
void RegisterPlayerComponents() {
  // _isTouching is public too but is not offered as a field, since HandleInput sets it from the
  // touches.
  RegisterComponent<PlayerInput>(
      "PlayerInput", [](TypeBuilder<PlayerInput>& d) { d.Field("_canShoot", &PlayerInput::_canShoot).Injected(); });
  RegisterComponent<PlayerAim>("PlayerAim", [](TypeBuilder<PlayerAim>& d) { d.Injected(); });
  RegisterComponent<AimingLine>("AimingLine", [](TypeBuilder<AimingLine>& d) {
    d.Field("_sp", &AimingLine::_sp)
        .Field("extendDistance", &AimingLine::extendDistance)
        .Field("reach", &AimingLine::reach);
  });
  RegisterComponent<AimingLineDots>("AimingLineDots", [](TypeBuilder<AimingLineDots>& d) {
    d.Field("spacing", &AimingLineDots::spacing)
        .Field("diameter", &AimingLineDots::diameter)
        .Field("outline", &AimingLineDots::outline)
        .Field("turnScale", &AimingLineDots::turnScale)
        .Field("fadeTo", &AimingLineDots::fadeTo)
        .Field("color", &AimingLineDots::color)
        .Field("outlineColor", &AimingLineDots::outlineColor)
        .Field("sortingOrder", &AimingLineDots::sortingOrder);
  });
  RegisterComponent<AimHint>("AimHint", [](TypeBuilder<AimHint>& d) {
    d.Field("showSeconds", &AimHint::showSeconds)
        .Field("length", &AimHint::length)
        .Field("reach", &AimHint::reach)
        .Injected();
  });
  RegisterComponent<PlayerRotateAimManager>("PlayerRotateAimManager", [](TypeBuilder<PlayerRotateAimManager>& d) {
    // A check returns an empty string when all is well and otherwise the message to report.
    // UpdateAim returns early without this pivot, so the body would simply not turn.
    d.Field("_centerOfPlayer", &PlayerRotateAimManager::_centerOfPlayer)
        .Check([](const PlayerRotateAimManager& aim) -> std::string {
          return aim._centerOfPlayer ? "" : "_centerOfPlayer names no object: the body has no pivot to turn on";
        });
  });
  RegisterComponent<PlayerController>("PlayerController", [](TypeBuilder<PlayerController>& d) {
    // The aim target is not listed because input writes it during play. Shoot tolerates a missing
    // muzzle but launches nothing, so the check makes the gap known.
    d.Field("_shootPosition", &PlayerController::_shootPosition)
        .Injected()
        .Check([](const PlayerController& shooter) -> std::string {
          return shooter._shootPosition ? "" : "_shootPosition names no object: the slingshot has no shoot point";
        });
  });
  // PlayClip takes a clip, which a timeline event cannot pass.
  RegisterComponent<PlayerSfx>("PlayerSfx", [](TypeBuilder<PlayerSfx>& d) {
    d.Field("_audioSource", &PlayerSfx::_audioSource)
        .Field("_pullRopeClip", &PlayerSfx::_pullRopeClip)
        .Field("_bulletShot", &PlayerSfx::_bulletShot)
        .Method("ShootAnimationEvent", &PlayerSfx::ShootAnimationEvent);
  });
  // There are no fields to set: speed and ricochet limit come from the level's player settings.
  RegisterComponent<PlayerBullet>("PlayerBullet", [](TypeBuilder<PlayerBullet>& d) { d.Injected(); });
  RegisterComponent<PlayerBulletSFX>("PlayerBulletSFX", [](TypeBuilder<PlayerBulletSFX>& d) {
    d.Field("_moveBullet", &PlayerBulletSFX::_moveBullet);
  });
}

}  // namespace KX
