/*
 * Tells the content loader which enemy types data can name, which fields it may fill and which
 * methods it may call by name. The strings are the contract with that data: renaming a C++ member
 * leaves it intact, changing a string does not. Checks return a message for a component that is
 * set up incompletely and an empty string otherwise.
 */
#include "enemies/EnemyComponents.h"

#include "enemies/Barmaid.h"
#include "enemies/CharacterDialogue.h"
#include "enemies/EnemyBase.h"
#include "enemies/EnemyBullet.h"
#include "enemies/EnemySFX.h"
#include "enemies/MuzziGreenEnemy.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/builtin/AssetFields.h"
#include "platform/ui/Text.h"

namespace KX {

using bs::content::RegisterComponent;
using bs::content::TypeBuilder;

namespace {

// The fields every enemy takes from the level data, shooting ones included.
template <class T>
void DescribeEnemy(TypeBuilder<T>& d) {
  // The pointers name EnemyBase while T may be a derived type, which is how both enemy kinds share
  // them. Injected() goes with the Inject override.
  d.Field("_dialogeDisappearTime", &EnemyBase::_dialogeDisappearTime)
      .Field("_killedEnemyCoinRate", &EnemyBase::_killedEnemyCoinRate)
      .Injected();
}

}  // namespace

void RegisterEnemyComponents() {
  RegisterComponent<EnemyBase>("EnemyBase", [](TypeBuilder<EnemyBase>& d) { DescribeEnemy(d); });
  RegisterComponent<MuzziGreenEnemy>("MuzziGreenEnemy", [](TypeBuilder<MuzziGreenEnemy>& d) {
    // This type is registered on its own, so the shared fields and the injection mark have to be
    // described again.
    DescribeEnemy(d);
    // The shooting interval and speed are not offered as data, since OnEnable sets them to 5 and
    // 20 each time.
    d.Field("shootPoint", &MuzziGreenEnemy::shootPoint)
        .Field("_target", &MuzziGreenEnemy::_target)
        .Field("_shotTolerance", &MuzziGreenEnemy::_shotTolerance)
        .Method("ShootAtPlayer", &MuzziGreenEnemy::ShootAtPlayer)
        .Method("SetShotTolerance", &MuzziGreenEnemy::SetShotTolerance)
        .Method("SetShootSpeed", &MuzziGreenEnemy::SetShootSpeed)
        .Check([](const MuzziGreenEnemy& enemy) -> std::string {
          // A missing _target is not reported: Update then returns at once and the enemy simply
          // never attacks.
          return enemy.shootPoint ? "" : "shootPoint names no object: its bullets have nowhere to start";
        });
  });
  RegisterComponent<EnemySFX>("EnemySFX", [](TypeBuilder<EnemySFX>& d) {
    d.Field("_audioSource", &EnemySFX::_audioSource)
        .Field("_laughClip", &EnemySFX::_laughClip)
        .Field("_deathClip", &EnemySFX::_deathClip)
        .Field("_woohooClip", &EnemySFX::_woohooClip)
        .Field("_bulletHit", &EnemySFX::_bulletHit)
        .Method("PlayWoohoo", &EnemySFX::PlayWoohoo);
  });
  // Speed is no data field because the shooter sets it before each launch.
  RegisterComponent<EnemyBullet>("EnemyBullet",
                                 [](TypeBuilder<EnemyBullet>& d) { d.Field("lifeTime", &EnemyBullet::lifeTime); });
  RegisterComponent<CharacterDialogue>("CharacterDialogue", [](TypeBuilder<CharacterDialogue>& d) {
    d.Field("_dialoguePanel", &CharacterDialogue::_dialoguePanel)
        .Field("_dialogues", &CharacterDialogue::_dialogues)
        .Field("_dialogueText", &CharacterDialogue::_dialogueText)
        .Field("_dialogueLocalScale", &CharacterDialogue::_dialogueLocalScale)
        .Method("DisplayDialogue", &CharacterDialogue::DisplayDialogue)
        .Method("DeactivateDialogue", &CharacterDialogue::DeactivateDialogue)
        .Check([](const CharacterDialogue& talk) -> std::string {
          // The panel is tested first, so if both are missing only the panel is reported. An empty
          // sentence list passes here and is warned about in DisplayDialogue.
          if (!talk._dialoguePanel) return "_dialoguePanel names no object: the taunts have no bubble";
          return talk._dialogueText ? "" : "_dialogueText names no Text: the taunts have no label";
        });
  });
  // Nothing to fill in, but the name must be registered before data can use it.
  RegisterComponent<Barmaid>("Barmaid", [](TypeBuilder<Barmaid>&) {});
}

}  // namespace KX
