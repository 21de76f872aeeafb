#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/PhysicsSystem.h"
#include "shared/IEffectPlayer.h"
#include "shared/Level.h"
#include "support/SavesFolder.h"

namespace bs {
class Animator;
class Rigidbody2D;
}  // namespace bs

namespace KX {
class AimingLine;
class GameManager;
class PlayerBullet;
class PlayerController;
class PlayerInput;
class PlayerRotateAimManager;
class UIManager;
}  // namespace KX

namespace test {

// Stands in for the scene's effects manager and remembers where it was asked
// to play.
class EffectProbe : public bs::Component, public KX::IEffectPlayer {
 public:
  std::vector<bs::Vec3> played;
  void PlayEffect(bs::Vec3 position) override { played.push_back(position); }
};

// Counts the contacts and overlaps its object gets from the player's bullet.
class BulletProbe : public bs::Component {
 public:
  int contacts = 0;
  int overlaps = 0;
  std::function<void(bs::GameObject& bullet)> onContact;
  void OnCollisionEnter2D(const bs::Collision2D& c) override;
  void OnTriggerEnter2D(bs::Collider2D& other) override;
};

// How often each event of a shot was raised while it lives.
struct ShotEvents {
  int touchBegin = 0, touchEnd = 0, shot = 0, missed = 0, selfShoot = 0, doubleKill = 0, multipleKill = 0;
  ShotEvents();
  ~ShotEvents();
  ShotEvents(const ShotEvents&) = delete;
  ShotEvents& operator=(const ShotEvents&) = delete;

 private:
  std::vector<std::function<void()>> unsubscribe_;
};

// A level scene "Level 1" built in code the way level content builds it: the
// level's managers composed by the game's installer, a HUD bullet label, a
// camera, an inactive aim line, the player character with every player
// component, and a pool of player bullets (a bouncy disc of 1 kg without
// gravity). The player stands at (0, -3); its muzzle point and body pivot are
// at the origin. Physics, touch input and a silent sound system run.
class PlayerLevel {
 public:
  PlayerLevel();
  ~PlayerLevel();

  // Set before Open.
  KX::Level level;
  int pooledBullets = 3;

  SavesFolder saves{"player"};
  bs::Engine engine;
  bs::PhysicsSystem physics;
  bs::InputSystem input;
  bs::AudioSystem audio{bs::AudioSystem::MakeBackend(true)};
  bs::AudioClipPtr launchClip, pullClip, hurtClip;

  // Loads the level and runs its first frame.
  void Open();
  // Presses the start button and waits past the HUD's delayed set-up.
  void StartPlay();
  void Frame() { engine.RunFrame(1 / 60.f); }
  void Seconds(double s) { engine.RunFor(s); }

  // Screen pixels of a world point, and touches given in world units.
  static bs::Vec2 ScreenOf(bs::Vec2 world);
  void Touch(bs::TouchPhase phase, bs::Vec2 world) { bs::Input::InjectTouch(phase, ScreenOf(world)); }
  // A finger down at `world` and up again at once, one frame each.
  void Tap(bs::Vec2 world);

  // A static box in the level; layer by name, none for the default.
  bs::GameObject& Block(const std::string& name, bs::Vec2 at, bs::Vec2 size, const std::string& tag = "Untagged",
                        const std::string& layer = "");
  bs::GameObject& Enemy(const std::string& name, bs::Vec2 at);
  // Fires the slingshot at a world point, as a release does.
  void Fire(bs::Vec2 target);

  bs::Scene& scene();
  bs::GameObject& player();
  KX::PlayerController& controller();
  KX::PlayerInput& playerInput();
  KX::PlayerRotateAimManager& rotation();
  bs::Animator& animator();
  KX::GameManager& gameManager();
  KX::UIManager& hud();
  KX::AimingLine& aimLine();
  EffectProbe& effects();
  // The pooled bullets, active or not, in pool order.
  std::vector<bs::GameObject*> bullets();
  bs::GameObject* flyingBullet();
  bs::Rigidbody2D& body(bs::GameObject& bullet);
  // How many times a clip was played.
  int Played(const bs::AudioClipPtr& clip);

 private:
  bs::CodeTemplate menuTemplate_;
  bs::CodeTemplate bulletTemplate_;
};

}  // namespace test
