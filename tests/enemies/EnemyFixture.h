#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "GameComponents.h"
#include "enemies/CharacterDialogue.h"
#include "enemies/EnemyBase.h"
#include "enemies/EnemyBullet.h"
#include "enemies/EnemySFX.h"
#include "enemies/MuzziGreenEnemy.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/inject/Container.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Animator.h"
#include "platform/ui/Text.h"
#include "player/PlayerBullet.h"
#include "round/CoinManager.h"
#include "round/EnemyManager.h"
#include "round/GameManager.h"
#include "round/LevelManager.h"
#include "round/ObjectPooling.h"
#include "round/UIManager.h"

namespace enemies_test {

// A clip the silent backend can "play": it only reads the name and length.
inline bs::AudioClipPtr Clip(const std::string& name, double seconds) {
  return std::make_shared<bs::AudioClip>(name, name + ".wav", seconds, 22050, 1);
}

// The parts of one enemy built by EnemyScene::AddEnemy.
template <class E>
struct EnemyParts {
  bs::GameObject* object = nullptr;
  E* enemy = nullptr;
  KX::EnemySFX* sfx = nullptr;
  KX::CharacterDialogue* dialogue = nullptr;
  bs::Animator* animator = nullptr;
  bs::GameObject* bubble = nullptr;
  bs::Text* label = nullptr;
};

// A small level built in code: physics without gravity, silent sound, the
// round's pool (ghosts and expandable enemy bullets), roster and coins bound
// for injection, and enemies under "AllEnemy" built as a level file would
// build them: fields set, then injected, then woken. Begin() runs the first
// frame, in which the roster counts its enemies and the pool fills.
struct EnemyScene : ::testing::Test {
  bs::Engine engine;
  bs::PhysicsSystem physics;
  bs::AudioSystem audio{bs::AudioSystem::MakeBackend(true)};
  bs::Scene& scene = engine.scenes().active();

  bs::AudioClipPtr laugh = Clip("laugh", 1.0), death = Clip("death", 0.5), woohoo = Clip("woohoo", 0.4),
                   hit = Clip("hit", 0.2);

  bs::CodeTemplate ghostTemplate{"Ghost",
                                 [](bs::Scene& s, bs::Transform* parent) -> bs::GameObject& {
                                   auto& o = s.CreateObject("Ghost", parent);
                                   o.SetTag("Enemy Ghost");
                                   return o;
                                 },
                                 "Enemy Ghost"};
  bs::CodeTemplate bulletTemplate{"Enemy Bullet",
                                  [](bs::Scene& s, bs::Transform* parent) -> bs::GameObject& {
                                    auto& o = s.CreateObject("Enemy Bullet", parent);
                                    o.SetTag("Enemy Bullet");
                                    o.AddComponent<bs::Rigidbody2D>().SetMass(3);  // mass must not matter
                                    o.AddComponent<bs::CircleCollider2D>().SetRadius(0.1f);
                                    o.AddComponent<KX::EnemyBullet>();
                                    return o;
                                  },
                                  "Enemy Bullet"};

  KX::ObjectPooling* pool = nullptr;
  KX::EnemyManager* roster = nullptr;
  KX::CoinManager* coins = nullptr;
  bs::GameObject* allEnemy = nullptr;

  int deaths = 0;  // raises of enemyDead
  std::uint64_t deathWatch = 0;

  EnemyScene() {
    KX::RegisterGameComponents();  // animation events call methods by their registered names
    bs::Random::InitState(7);
    engine.AddSystem(physics);
    engine.AddSystem(audio);
    physics.SetGravity({0, 0});
    deathWatch = KX::EnemyBase::enemyDead.Subscribe([this] { ++deaths; });

    bs::Scene::ConstructionScope scope(scene);
    auto& managers = scene.CreateObject("Managers");
    pool = &scene.CreateObject("ObjectPooling", &managers.transform()).AddComponent<KX::ObjectPooling>();
    pool->poolItems = {{&ghostTemplate, 1, false}, {&bulletTemplate, 1, true}};
    roster = &scene.CreateObject("EnemyManager", &managers.transform()).AddComponent<KX::EnemyManager>();
    coins = &scene.CreateObject("CoinManager", &managers.transform()).AddComponent<KX::CoinManager>();
    // Asked for by the injection only; they never wake. The round
    // controller holds the round the roster counts in.
    auto asleep = [&](const char* name) -> bs::GameObject& {
      auto& o = scene.CreateObject(name, &managers.transform());
      o.SetActive(false);
      return o;
    };
    asleep("LevelManager").AddComponent<KX::LevelManager>();
    asleep("GameManager").AddComponent<KX::GameManager>();
    asleep("HUD").AddComponent<KX::UIManager>();
    allEnemy = &scene.CreateObject("AllEnemy");

    bs::inject::Container& c = scene.container();
    c.Bind<KX::ObjectPooling>().FromScene();
    c.Bind<KX::EnemyManager>().FromScene();
    c.Bind<KX::CoinManager>().FromScene();
    c.Bind<KX::LevelManager>().FromScene();
    c.Bind<KX::GameManager>().FromScene();
    c.Bind<KX::UIManager>().FromScene();
    pool->Inject(c);
    roster->Inject(c);
  }
  ~EnemyScene() override { KX::EnemyBase::enemyDead.Unsubscribe(deathWatch); }

  // An enemy under "AllEnemy" with every part it needs and a trigger disc of
  // radius 0.5; its bubble (hidden) holds a label and says one of `sentences`.
  template <class E = KX::EnemyBase>
  EnemyParts<E> AddEnemy(const std::string& name, bs::Vec2 at = {},
                         std::vector<std::string> sentences = {"Missed!", "Ha, ha"}) {
    bs::Scene::ConstructionScope scope(scene);
    bs::GameObject& o = scene.CreateObject(name, &allEnemy->transform());
    o.SetTag("Muzzi Yellow");
    o.transform().SetPosition(at);
    EnemyParts<E> p;
    p.object = &o;
    p.animator = &o.AddComponent<bs::Animator>();
    o.AddComponent<bs::AudioSource>().playOnAwake = false;
    auto& body = o.AddComponent<bs::CircleCollider2D>();
    body.SetIsTrigger(true);
    body.SetRadius(0.5f);
    auto& sfx = o.AddComponent<KX::EnemySFX>();
    sfx._laughClip = laugh;
    sfx._deathClip = death;
    sfx._woohooClip = woohoo;
    sfx._bulletHit = hit;
    p.sfx = &sfx;
    bs::GameObject& bubble = scene.CreateObject("Bubble", &o.transform());
    bubble.SetActive(false);
    p.bubble = &bubble;
    p.label = &scene.CreateObject("Label", &bubble.transform()).AddComponent<bs::Text>();
    auto& dialogue = o.AddComponent<KX::CharacterDialogue>();
    dialogue._dialoguePanel = &bubble;
    dialogue._dialogueText = p.label;
    dialogue._dialogues = std::move(sentences);
    p.dialogue = &dialogue;
    p.enemy = &o.AddComponent<E>();
    scene.container().InjectObjects(scope.CreatedObjects());
    return p;
  }

  // A dynamic disc with a tag, e.g. a bullet or a killing prop.
  bs::GameObject& AddBall(const std::string& tag, bs::Vec2 at, bs::Vec2 velocity = {}, float radius = 0.25f) {
    auto& o = scene.CreateObject(tag + " ball");
    o.SetTag(tag);
    o.transform().SetPosition(at);
    o.AddComponent<bs::Rigidbody2D>();
    o.AddComponent<bs::CircleCollider2D>().SetRadius(radius);
    o.GetComponent<bs::Rigidbody2D>()->SetVelocity(velocity);
    return o;
  }

  void Begin() { engine.RunFrame(bs::Time::FixedDeltaTime()); }
  // Frames of one physics step each, for `seconds` of game time.
  void Run(double seconds) { engine.RunFor(seconds, 0.02f); }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(0.02f);
  }

  std::vector<bs::PlayedSound> Played() { return audio.silent()->played(); }
  int PlayedCount(const std::string& clip) {
    auto all = Played();
    return static_cast<int>(
        std::count_if(all.begin(), all.end(), [&](const bs::PlayedSound& s) { return s.clip == clip; }));
  }

  // The character triggers set since the last call, in a fixed order; they
  // are used up, as an animation state machine would use them.
  static std::vector<std::string> TakeTriggers(bs::Animator& animator) {
    std::vector<std::string> set;
    for (const char* name : {"die", "EnemyLaugh", "EnemyVictory", "EnemyAttack"})
      if (animator.IsTriggerSet(name)) {
        set.emplace_back(name);
        animator.ResetTrigger(name);
      }
    return set;
  }
};

}  // namespace enemies_test
