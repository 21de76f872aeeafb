/*
 * Builds a playable level in code, with a player, a bullet pool, managers and a HUD, and lets
 * tests drive it on real physics with silent audio. The constructor sets up systems and default
 * settings, a test may change those settings, and Open then builds and loads the scene; StartPlay
 * must follow before touches are taken. Shots go in as touches or through Fire, and the results
 * are read from event counters, contact probes, the effect list and the played sounds. Much of the
 * state is static, so the destructors undo what they can reach.
 */
#include "PlayerLevel.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "GameInstaller.h"
#include "frontend/MenuManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Paths.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/prefs/PlainPrefs.h"
#include "platform/prefs/SecurePrefs.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Text.h"
#include "player/AimingLine.h"
#include "player/PlayerAim.h"
#include "player/PlayerBullet.h"
#include "player/PlayerBulletSFX.h"
#include "player/PlayerController.h"
#include "player/PlayerInput.h"
#include "player/PlayerRotateAimManager.h"
#include "player/PlayerSfx.h"
#include "round/CoinManager.h"
#include "round/CoinRewardUI.h"
#include "round/EnemyManager.h"
#include "round/GameManager.h"
#include "round/LevelManager.h"
#include "round/ObjectPooling.h"
#include "round/UIManager.h"
#include "services/AdmobInterstitial.h"
#include "services/AdmobOpenApp.h"
#include "services/AdmobRewardedVideo.h"

namespace test {

void BulletProbe::OnCollisionEnter2D(const bs::Collision2D& c) {
  // The other object may be null, and contacts with things other than a bullet are not counted.
  if (!c.gameObject || !c.gameObject->CompareTag("Player Bullet")) return;
  ++contacts;
  // Runs after the count, so a callback that switches the bullet off does not lose this contact.
  if (onContact) onContact(*c.gameObject);
}

void BulletProbe::OnTriggerEnter2D(bs::Collider2D& other) {
  // Enemies are triggers, so a bullet passing one is reported here and not as a collision. Out and
  // back through the same enemy counts 2.
  if (other.gameObject().CompareTag("Player Bullet")) ++overlaps;
}

ShotEvents::ShotEvents() {
  // The subscription keeps a reference to the counter and the event, so the object must stay where
  // it was made until its destructor has run. Counting starts at construction; earlier events are
  // not seen.
  auto count = [this](bs::Event<>& event, int& counter) {
    auto id = event.Subscribe(std::function<void()>([&counter] { ++counter; }));
    unsubscribe_.push_back([&event, id] { event.Unsubscribe(id); });
  };
  count(KX::PlayerInput::OnTouchBegin, touchBegin);
  count(KX::PlayerInput::OnTouchEnd, touchEnd);
  count(KX::PlayerBullet::OnBulletShot, shot);
  count(KX::PlayerBullet::onBulletMissed, missed);
  count(KX::PlayerBullet::onSelfShoot, selfShoot);
  count(KX::PlayerBullet::onDoubleKill, doubleKill);
  count(KX::PlayerBullet::onMultipleKill, multipleKill);
}

ShotEvents::~ShotEvents() {
  // The events are static and outlive this object; a subscription left behind would write to a
  // counter that no longer exists.
  for (auto& u : unsubscribe_) u();
}

namespace {

// The name is also what Played compares, so clips that are to be told apart need different names.
bs::AudioClipPtr Clip(const char* name) { return std::make_shared<bs::AudioClip>(name, name, 0.2, 22050, 1); }

bs::GameObject& BuildBullet(bs::Scene& s, bs::Transform* parent, const bs::AudioClipPtr& launch) {
  auto& b = s.CreateObject("Player Bullet", parent);
  b.SetTag("Player Bullet");
  b.SetActive(false);  // stored inactive: the pool activates it for a shot
  auto& rb = b.AddComponent<bs::Rigidbody2D>();
  rb.SetGravityScale(0);
  // At speed 20 a bullet covers about 0.33 units in a 60th of a second, more than its own diameter
  // of 0.2, so plain stepping could carry it into or through a thin wall.
  rb.SetContinuousCollision(true);
  auto& shape = b.AddComponent<bs::CircleCollider2D>();
  shape.SetRadius(0.1f);
  // The bounce comes from the bullet's own material, so the blocks of a test need none.
  shape.SetSharedMaterial(std::make_shared<const bs::PhysicsMaterial2D>(bs::PhysicsMaterial2D{0, 1}));
  b.AddComponent<bs::TrailRenderer>();
  b.AddComponent<KX::PlayerBullet>();
  b.AddComponent<KX::PlayerBulletSFX>()._moveBullet = launch;
  // After the components that play through it, as nothing forbids.
  b.AddComponent<bs::AudioSource>().playOnAwake = false;
  return b;
}

}  // namespace

// The bullet template captures this object and reads launchClip when a bullet is built, not here,
// so the clip may be assigned further down. For the same reason the object must not move.
PlayerLevel::PlayerLevel()
    : menuTemplate_("Menu Manager",
                    [](bs::Scene& s, bs::Transform* parent) -> bs::GameObject& {
                      auto& o = s.CreateObject("Menu Manager", parent);
                      o.AddComponent<KX::MenuManager>();
                      return o;
                    }),
      bulletTemplate_(
          "Player Bullet",
          [this](bs::Scene& s, bs::Transform* parent) -> bs::GameObject& { return BuildBullet(s, parent, launchClip); },
          "Player Bullet") {
  bs::Analytics::SetProvider(nullptr);
  bs::Input::Reset();
  // Block looks its layer names up in this list, so a new layer in a test needs an entry here.
  bs::ProjectSettings::SetLayers({"Default", "BouncyLayer", "Borders"});
  // Without gravity a shot flies in a straight line, and tests can work out where and when it
  // hits.
  physics.SetGravity({0, 0});
  engine.AddSystem(input);
  engine.AddSystem(physics);
  engine.AddSystem(audio);
  launchClip = Clip("launch");
  pullClip = Clip("pull");
  hurtClip = Clip("hurt");
  level.name = "Level 1";
  level.playerSettings.bulletQuantity = 10;
  level.playerSettings.bulletSpeed = 10;
}

PlayerLevel::~PlayerLevel() {
  // The scene goes first, while the templates, clips and systems its objects use are still alive.
  // The global input and project settings are reset after that.
  engine.scenes().Shutdown();
  bs::Input::Reset();
  bs::ProjectSettings::Reset();
}

void PlayerLevel::Open() {
  // The builder runs on every load of the level, so a reload gives fresh objects and takes level
  // and pooledBullets as they are at that moment.
  engine.scenes().AddScene("Level 1", [this](bs::Scene& s, std::string&) {
    s.CreateObject("GameInstaller").AddComponent<KX::GameInstaller>()._menuManagerTemplate = &menuTemplate_;
    auto& cam = s.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0, 0, -10});
    cam.AddComponent<bs::Camera>();
    s.CreateObject("GameManager").AddComponent<KX::GameManager>();
    s.CreateObject("LevelManager").AddComponent<KX::LevelManager>().SetLevelAssets({level});
    s.CreateObject("EnemyManager").AddComponent<KX::EnemyManager>();
    s.CreateObject("CoinManager").AddComponent<KX::CoinManager>();
    s.CreateObject("Coin Reward").AddComponent<KX::CoinRewardUI>();
    s.CreateObject("Effects").AddComponent<EffectProbe>();
    auto& ads = s.CreateObject("Ads");
    ads.AddComponent<KX::AdmobInterstitial>();
    ads.AddComponent<KX::AdmobOpenApp>();
    ads.AddComponent<KX::AdmobRewardedVideo>();
    s.CreateObject("ObjectPooling").AddComponent<KX::ObjectPooling>().poolItems = {
        {&bulletTemplate_, pooledBullets, false}};
    auto& hudObject = s.CreateObject("HUD");
    hudObject.AddComponent<KX::UIManager>()._bulletTxt =
        &s.CreateObject("Bullets", &hudObject.transform()).AddComponent<bs::Text>();
    auto& all = s.CreateObject("AllEnemy");
    s.CreateObject("Enemy", &all.transform());  // keeps the round open

    auto& line = s.CreateObject("Aim Line");
    // Because it starts inactive, aimLine() has to search inactive objects too.
    line.SetActive(false);  // shown while a touch is aimed
    line.AddComponent<bs::LineRenderer>();
    auto& aim = line.AddComponent<KX::AimingLine>();
    // Aiming tests expect the end of the line at exactly this distance from the muzzle.
    aim.extendDistance = 3;
    aim._sp = &s.CreateObject("Aim Marker").AddComponent<bs::SpriteRenderer>();

    auto& p = s.CreateObject("Player");
    p.SetTag("Player");
    p.transform().SetPosition({0, -3, 0});
    p.AddComponent<bs::Animator>();
    p.AddComponent<bs::AudioSource>().playOnAwake = false;
    auto& shooter = p.AddComponent<KX::PlayerController>();
    auto& sfx = p.AddComponent<KX::PlayerSfx>();
    sfx._pullRopeClip = pullClip;
    // Despite the field's name, this is the clip heard when the player is hit by the bullet.
    sfx._bulletShot = hurtClip;
    p.AddComponent<KX::PlayerInput>();
    p.AddComponent<KX::PlayerAim>();
    auto& turn = p.AddComponent<KX::PlayerRotateAimManager>();
    p.AddComponent<bs::BoxCollider2D>().SetSize({1, 1});
    auto& muzzle = s.CreateObject("Muzzle", &p.transform());
    // The player stands at y = -3, so 3 up puts the muzzle at the world origin. A target therefore
    // equals its direction: (2, 1) is a shot along (2, 1).
    muzzle.transform().SetLocalPosition({0, 3, 0});
    shooter._shootPosition = &muzzle;
    auto& center = s.CreateObject("Center", &p.transform());
    // The pivot of the body's rotation is at the origin as well, so finger positions in tests can
    // be read as offsets from it.
    center.transform().SetLocalPosition({0, 3, 0});
    turn._centerOfPlayer = &center;
    return true;
  });
  // A failed assertion leaves just this function, not the test that called it.
  ASSERT_TRUE(engine.scenes().LoadNow("Level 1"));
  Frame();
}

void PlayerLevel::StartPlay() {
  KX::MenuManager::Instance()->GameStarted();
  // Play itself begins after about 0.1 s, so a second of the round has gone by when this returns;
  // tests with timed steps must count it.
  Seconds(1.1);
}

bs::Vec2 PlayerLevel::ScreenOf(bs::Vec2 world) {
  // Needs an open level, since the main camera comes from the scene.
  return bs::Camera::main()->WorldToScreenPoint({world.x, world.y, 0}).xy();
}

void PlayerLevel::Tap(bs::Vec2 world) {
  Touch(bs::TouchPhase::Began, world);
  // A frame between the two phases lets the press be handled before the release arrives.
  Frame();
  Touch(bs::TouchPhase::Ended, world);
  Frame();
}

bs::GameObject& PlayerLevel::Block(const std::string& name, bs::Vec2 at, bs::Vec2 size, const std::string& tag,
                                   const std::string& layer) {
  auto& o = scene().CreateObject(name);
  o.SetTag(tag);
  // An empty layer name leaves the object on its default layer.
  if (!layer.empty()) o.SetLayer(bs::ProjectSettings::NameToLayer(layer));
  o.transform().SetPosition(at);
  // There is no rigidbody, so the block stays put when a bullet hits it.
  o.AddComponent<bs::BoxCollider2D>().SetSize(size);
  return o;
}

bs::GameObject& PlayerLevel::Enemy(const std::string& name, bs::Vec2 at) {
  // The tag and the trigger are all that makes this an enemy to the bullet; the object has no
  // behaviour of its own.
  auto& o = Block(name, at, {0.2f, 1}, "Muzzi Yellow");
  o.GetComponent<bs::BoxCollider2D>()->SetIsTrigger(true);
  return o;
}

void PlayerLevel::Fire(bs::Vec2 target) {
  // Skips touch input by storing the target where a release would find it. No frame runs here, so
  // the bullet can be fetched before it has moved.
  controller()._mouseOrTouchPosition = {target.x, target.y, 0};
  controller().Shoot();
}

// This and the lookups below search the active scene on each call, so they stay right after a
// reload, while references kept from before do not. They dereference the result unchecked and
// therefore need Open first.
bs::Scene& PlayerLevel::scene() { return bs::SceneManager::GetActiveScene(); }
bs::GameObject& PlayerLevel::player() { return *scene().FindObject("Player", true); }
KX::PlayerController& PlayerLevel::controller() { return *player().GetComponent<KX::PlayerController>(); }
KX::PlayerInput& PlayerLevel::playerInput() { return *player().GetComponent<KX::PlayerInput>(); }
KX::PlayerRotateAimManager& PlayerLevel::rotation() { return *player().GetComponent<KX::PlayerRotateAimManager>(); }
bs::Animator& PlayerLevel::animator() { return *player().GetComponent<bs::Animator>(); }
KX::GameManager& PlayerLevel::gameManager() { return *scene().FindObjectOfType<KX::GameManager>(true); }
KX::UIManager& PlayerLevel::hud() { return *scene().FindObjectOfType<KX::UIManager>(true); }
KX::AimingLine& PlayerLevel::aimLine() { return *scene().FindObjectOfType<KX::AimingLine>(true); }
EffectProbe& PlayerLevel::effects() { return *scene().FindObjectOfType<EffectProbe>(true); }

std::vector<bs::GameObject*> PlayerLevel::bullets() {
  std::vector<bs::GameObject*> out;
  for (auto& [tmpl, list] : scene().FindObjectOfType<KX::ObjectPooling>(true)->pools)
    for (auto& ref : list)
      if (ref) out.push_back(ref.get());
  return out;
}

bs::GameObject* PlayerLevel::flyingBullet() {
  for (bs::GameObject* b : bullets())
    if (b->activeSelf()) return b;
  return nullptr;
}

bs::Rigidbody2D& PlayerLevel::body(bs::GameObject& bullet) { return *bullet.GetComponent<bs::Rigidbody2D>(); }

int PlayerLevel::Played(const bs::AudioClipPtr& clip) {
  int n = 0;
  // Counts by clip name over everything played since the audio system started, not since the last
  // call.
  for (const bs::PlayedSound& s : audio.silent()->played()) n += s.clip == clip->name();
  return n;
}

}  // namespace test
