/*
 * Tells the content loader how props are named and filled in: one call registers the enums, then
 * each component under a string name with the fields, methods and checks it offers. The three
 * Describe templates hold what related components have in common, so a change in one reaches each
 * component that calls it. Where a prop depends on a partner, a check returns a message naming the
 * missing piece. The bindings are pointers to members, so the prop classes do the work themselves.
 */
#include "GameComponents.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/builtin/AssetFields.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "props/AmbientSFX.h"
#include "props/BarrelSFX.h"
#include "props/Boulder.h"
#include "props/BoulderVFXSFX.h"
#include "props/BoxSFX.h"
#include "props/BoxingGlove.h"
#include "props/CameraShake.h"
#include "props/Direction.h"
#include "props/Effect.h"
#include "props/MovingDoor.h"
#include "props/MovingPlatform.h"
#include "props/PushingButton.h"
#include "props/Rope.h"
#include "props/ShakingBoxingBox.h"
#include "props/SimpleBarrel.h"
#include "props/SimpleBoulder.h"
#include "props/TNTBarrel.h"
#include "props/VFXSFXManager.h"
#include "props/ZRotator.h"

namespace bs::content {

// Effect is a record held in a field of VFXSFXManager, so it gets a description instead of a
// registration. The specialisation has to come ahead of the code that registers VFXSFXManager: C++
// doesn't allow one after the template has been instantiated for the same type.
template <>
struct RecordDescription<KX::Effect> {
  static void Describe(TypeBuilder<KX::Effect>& d) {
    d.Field("VFX", &KX::Effect::VFX)
        .Field("SFX", &KX::Effect::SFX)
        .Field("localPosOffset", &KX::Effect::localPosOffset);
  }
};

}  // namespace bs::content

namespace KX {

using bs::content::DescribeEnum;
using bs::content::RegisterComponent;
using bs::content::TypeBuilder;

namespace {

// T has to derive from BaseBarrel, since the pointers belong to it and to HungObjectsBase and
// convert to members of T. The check takes a BaseBarrel too, so one lambda serves both barrels.
template <class T>
void DescribeBarrel(TypeBuilder<T>& d) {
  d.Field("_addforce", &BaseBarrel::_addforce).Method("Detach", &HungObjectsBase::Detach);
  d.Check([](const BaseBarrel& barrel) -> std::string {
    // SimpleBarrel::SmashOn skips the sound when it has no BarrelSFX, so a barrel without one
    // would go silent rather than fail; this check brings it to light.
    if (barrel.GetComponent<BarrelSFX>()) return "";
    return "no BarrelSFX on the barrel's object: it needs one for its rope and smash sounds";
  });
}

// The punch shows _box and counts on a glove in it to reach the enemies.
std::string CheckGlove(const ShakingBoxingBox& box) {
  const bs::GameObject* glove = box._box.get();
  if (!glove) return "_box names no object: the punch has no glove to show";
  // _box stays hidden until the punch, so this search passes true, unlike the one in
  // ShakingBoxingBox::IEPunch, which runs after _box has been shown.
  if (!glove->GetComponentInChildren<BoxingGlove>(true))
    return "_box '" + glove->name() + "' holds no BoxingGlove: the punch would reach no enemy";
  return "";
}

// _addforce goes through a getter and a setter here, so a value set by name passes through
// SetAddforce, while the barrels' field of the same name is bound directly.
template <class T>
void DescribeBoulder(TypeBuilder<T>& d) {
  d.Field("_numberOfBounce", &Boulder::_numberOfBounce)
      .Field("_torqueForce", &Boulder::_torqueForce)
      .Property("_addforce", &Boulder::addforce, &Boulder::SetAddforce)
      .Method("Detach", &HungObjectsBase::Detach)
      .Method("Addtorque", &Boulder::Addtorque);
}

// For components derived from MovingObject, here MovingPlatform and ZRotator. MovingDoor doesn't
// use it: it has its own speed and direction fields and registers OnMove without OnStop.
template <class T>
void DescribeMover(TypeBuilder<T>& d) {
  d.Field("_autoStart", &MovingObject::_autoStart)
      .Field("_autoStartWithBullet", &MovingObject::_autoStartWithBullet)
      .Field("_speed", &MovingObject::_speed)
      .Method("OnMove", &MovingObject::OnMove)
      .Method("OnStop", &MovingObject::OnStop)
      .Injected();
}

}  // namespace

// The strings are independent of the C++ names: renaming a member leaves content alone, while
// changing a string changes what content has to write. Each lambda gets a builder for its own
// type, and a shared Describe call in it comes before the type's own additions.
void RegisterPropComponents() {
  // Right and Left occur in all three enums, but each table belongs to one type, so the field's
  // type decides which value a word stands for.
  DescribeEnum<Direction>("Direction", {{"Right", Direction::Right},
                                        {"Left", Direction::Left},
                                        {"Up", Direction::Up},
                                        {"Down", Direction::Down},
                                        {"None", Direction::None}});
  DescribeEnum<RotatorDirection>("RotatorDirection",
                                 {{"Right", RotatorDirection::Right}, {"Left", RotatorDirection::Left}});
  // Registered without the enclosing class's name. It has no Down entry, so content can't ask for
  // a door that moves down.
  DescribeEnum<MovingDoor::MoveDirection>("MoveDirection", {{"Up", MovingDoor::MoveDirection::Up},
                                                            {"Left", MovingDoor::MoveDirection::Left},
                                                            {"Right", MovingDoor::MoveDirection::Right}});

  RegisterComponent<SimpleBarrel>("SimpleBarrel", [](TypeBuilder<SimpleBarrel>& d) {
    DescribeBarrel(d);
    d.Method("OnFallBarrelForButton", &SimpleBarrel::OnFallBarrelForButton);
  });
  // OnExplode can be reached by name as well as from the barrel's own collisions, so a wired event
  // can set it off with no contact.
  RegisterComponent<TNTBarrel>("TNTBarrel", [](TypeBuilder<TNTBarrel>& d) {
    DescribeBarrel(d);
    d.Field("_TNTExplosionRadius", &TNTBarrel::_TNTExplosionRadius)
        .Field("_explosionForce", &TNTBarrel::_explosionForce)
        .Field("_explosion", &TNTBarrel::_explosion)
        .Method("OnExplode", &TNTBarrel::OnExplode);
  });
  RegisterComponent<BarrelSFX>("BarrelSFX", [](TypeBuilder<BarrelSFX>& d) {
    d.Field("_audioSource", &BarrelSFX::_audioSource)
        .Field("_tensionRope", &BarrelSFX::_tensionRope)
        .Field("_crushBarrel", &BarrelSFX::_crushBarrel)
        .Method("PlayRopeSFX", &BarrelSFX::PlayRopeSFX)
        .Method("PlayWoodSmash", &BarrelSFX::PlayWoodSmash);
  });
  RegisterComponent<Rope>(
      "Rope", [](TypeBuilder<Rope>& d) { d.Field("onRopeCut", &Rope::onRopeCut).Field("_strand", &Rope::_strand); });

  RegisterComponent<Boulder>("Boulder", [](TypeBuilder<Boulder>& d) { DescribeBoulder(d); });
  RegisterComponent<SimpleBoulder>("SimpleBoulder", [](TypeBuilder<SimpleBoulder>& d) {
    DescribeBoulder(d);
    d.Field("_stopMoveEnemyCollision", &SimpleBoulder::_stopMoveEnemyCollision);
  });
  // PlaySound is the name for content and PlaySoundByName the member behind it; a search for the
  // string alone won't lead to the method.
  RegisterComponent<BoulderVFXSFX>("BoulderVFXSFX", [](TypeBuilder<BoulderVFXSFX>& d) {
    d.Field("_audioSource", &BoulderVFXSFX::_audioSource)
        .Field("_boulderImpact", &BoulderVFXSFX::_boulderImpact)
        .Field("_bulletCollision", &BoulderVFXSFX::_bulletCollision)
        .Field("_vfx", &BoulderVFXSFX::_vfx)
        .Field("_localPosOffset", &BoulderVFXSFX::_localPosOffset)
        .Method("PlaySound", &BoulderVFXSFX::PlaySoundByName);
  });

  RegisterComponent<ShakingBoxingBox>("ShakingBoxingBox", [](TypeBuilder<ShakingBoxingBox>& d) {
    d.Field("shakeAmount", &ShakingBoxingBox::shakeAmount)
        .Field("shakeDuration", &ShakingBoxingBox::shakeDuration)
        .Field("_box", &ShakingBoxingBox::_box)
        .Method("OnPunch", &ShakingBoxingBox::OnPunch)
        .Check(CheckGlove);
  });
  RegisterComponent<BoxingGlove>("BoxingGlove", [](TypeBuilder<BoxingGlove>& d) { d.Injected(); });
  RegisterComponent<BoxSFX>("BoxSFX", [](TypeBuilder<BoxSFX>& d) {
    d.Field("_audioSource", &BoxSFX::_audioSource)
        .Field("_boxingGloveMove", &BoxSFX::_boxingGloveMove)
        .Field("_punchToEnemy", &BoxSFX::_punchToEnemy)
        .Method("PlayBoxingGloveMove", &BoxSFX::PlayBoxingGloveMove)
        .Method("PlayPunch", &BoxSFX::PlayPunch);
  });

  RegisterComponent<MovingPlatform>("MovingPlatform", [](TypeBuilder<MovingPlatform>& d) {
    DescribeMover(d);
    d.Field("_startDirection", &MovingPlatform::_startDirection)
        .Field("_horizontalAmplitude", &MovingPlatform::_horizontalAmplitude)
        .Field("_verticalAmplitude", &MovingPlatform::_verticalAmplitude);
  });
  RegisterComponent<ZRotator>("ZRotator", [](TypeBuilder<ZRotator>& d) {
    DescribeMover(d);
    d.Field("_startDirection", &ZRotator::_startDirection);
  });
  RegisterComponent<MovingDoor>("MovingDoor", [](TypeBuilder<MovingDoor>& d) {
    d.Field("moveDirection", &MovingDoor::moveDirection)
        .Field("moveDistance", &MovingDoor::moveDistance)
        .Field("speed", &MovingDoor::speed)
        .Method("OnMove", &MovingDoor::OnMove);
  });
  RegisterComponent<PushingButton>("PushingButton", [](TypeBuilder<PushingButton>& d) {
    d.Field("_unpushedButton", &PushingButton::_unpushedButton)
        .Field("_pushedButton", &PushingButton::_pushedButton)
        .Field("pushedEvent", &PushingButton::pushedEvent)
        .Field("_destroybullet", &PushingButton::_destroybullet)
        .Method("Pushed", &PushingButton::Pushed)
        .Method("Unpushed", &PushingButton::Unpushed)
        .Check([](const PushingButton& button) -> std::string {
          // Bodies and bullets reach the button through OnCollisionEnter2D, which needs a collider
          // to report anything.
          if (button.GetComponent<bs::BoxCollider2D>()) return "";
          return "no BoxCollider2D on the button's object: nothing could push it";
        });
  });

  // Injected() goes with the class's Inject override, through which the object pool arrives.
  RegisterComponent<VFXSFXManager>(
      "VFXSFXManager", [](TypeBuilder<VFXSFXManager>& d) { d.Field("effect", &VFXSFXManager::effect).Injected(); });
  RegisterComponent<AmbientSFX>("AmbientSFX", [](TypeBuilder<AmbientSFX>& d) {
    d.Field("_explosionClip", &AmbientSFX::_explosionClip).Field("_explosionVfx", &AmbientSFX::_explosionVfx);
  });
  RegisterComponent<CameraShake>("CameraShake", [](TypeBuilder<CameraShake>& d) {
    d.Field("shakeDuration", &CameraShake::shakeDuration)
        .Field("shakeMagnitude", &CameraShake::shakeMagnitude)
        .Method("TriggerShake", &CameraShake::TriggerShake);
  });
}

}  // namespace KX
