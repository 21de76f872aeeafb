// Ten seconds of a level-sized world, stepped at 50 Hz: once built straight on
// Box2D (PhysicsStepBare), once through our components with their contact
// handlers and placement sync (PhysicsStepGame). The game run should cost at
// most 1.15 times the bare one and allocate nothing per step once warm. Both
// report a checksum of where the bodies ended: equal checksums show that the
// two runs simulated the very same world.
//
// PhysicsScaling/N builds N copies of the level side by side, each in its
// own walls, through our components: the 4x world should cost at most 4.4
// times the 1x one (counter cost_vs_1x). PhysicsScalingBare/N is the same on
// bare Box2D, whose own growth (continuous collision of the bullets looks at
// every contact for each impact) bounds ours.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "common/AllocationCounter.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/PhysicsMaterial2D.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody2D.h"

namespace {

using bs::Vec2;

constexpr float kStep = 0.02f;
constexpr int kSteps = 500;     // 10 s
constexpr int kWarmSteps = 50;  // buffers reach their working size
constexpr float kBarrelMass = 2, kBoulderMass = 10, kBulletMass = 0.1f;
const Vec2 kBarrelSize{0.6f, 0.8f};
constexpr float kBoulderRadius = 0.5f, kBulletRadius = 0.15f, kEnemyRadius = 0.4f;

struct Box {
  Vec2 center, size;
  float degrees = 0;
};

// A portrait level, 11 m by 19 m: walls, beams, barrels hanging from ropes,
// boulders on shelves, bullets in flight, enemies as triggers: 60 bodies.
struct Level {
  std::vector<Box> walls, beams;
  std::vector<Vec2> ropes;  // top of each rope; its barrel hangs 1.5 m below
  std::vector<Vec2> boulders, enemies;
  std::vector<std::pair<Vec2, Vec2>> bullets;  // position, velocity

  // `copies` levels side by side, 12 m apart.
  explicit Level(int copies = 1) {
    for (int c = 0; c < copies; ++c) Add(Vec2{12.0f * static_cast<float>(c), 0});
  }

 private:
  void Add(Vec2 at) {
    const std::size_t w0 = walls.size(), b0 = beams.size(), r0 = ropes.size(), s0 = boulders.size(),
                      e0 = enemies.size(), u0 = bullets.size();
    AddOne();
    for (std::size_t i = w0; i < walls.size(); ++i) walls[i].center += at;
    for (std::size_t i = b0; i < beams.size(); ++i) beams[i].center += at;
    for (std::size_t i = r0; i < ropes.size(); ++i) ropes[i] += at;
    for (std::size_t i = s0; i < boulders.size(); ++i) boulders[i] += at;
    for (std::size_t i = e0; i < enemies.size(); ++i) enemies[i] += at;
    for (std::size_t i = u0; i < bullets.size(); ++i) bullets[i].first += at;
  }

  void AddOne() {
    std::vector<Box> w = {
        {{0, -9.5f}, {11, 0.5f}}, {{0, 9.5f}, {11, 0.5f}}, {{-5.5f, 0}, {0.5f, 19}}, {{5.5f, 0}, {0.5f, 19}}};
    walls.insert(walls.end(), w.begin(), w.end());
    for (int i = 0; i < 21; ++i) {
      float x = -3.6f + 3.6f * static_cast<float>(i % 3), y = -7.5f + 0.7f * static_cast<float>(i);
      beams.push_back({{x, y}, {1.6f, 0.2f}, (i % 2 ? 8.0f : -8.0f)});
    }
    for (int i = 0; i < 10; ++i) ropes.push_back({-4.5f + static_cast<float>(i), 8.5f});
    for (Vec2 b : {Vec2{-3.6f, 4}, Vec2{0, 4.5f}, Vec2{3.6f, 5}}) boulders.push_back(b);
    for (int i = 0; i < 8; ++i) enemies.push_back({-4.0f + static_cast<float>(i) * 1.15f, -8.6f});
    for (auto b : {std::pair{Vec2{-4, -6}, Vec2{14, 9}}, std::pair{Vec2{4, -5}, Vec2{-12, 10}},
                   std::pair{Vec2{-2, 0}, Vec2{9, -13}}, std::pair{Vec2{2, 2}, Vec2{-10, -11}}})
      bullets.push_back(b);
  }
};

b2Vec2 B(Vec2 v) { return {v.x, v.y}; }

// ---- Straight on Box2D ----

struct BareWorld {
  b2World world{{0, -9.81f}};

  explicit BareWorld(const Level& level) {
    b2BodyDef groundDef;
    b2Body* ground = world.CreateBody(&groundDef);  // pins the hinges, as the game's world does
    auto box = [&](const Box& b, b2BodyType type, bool sensor, float density) {
      b2BodyDef def;
      def.type = type;
      def.position = B(b.center);
      def.angle = b.degrees * bs::kDeg2Rad;
      b2Body* body = world.CreateBody(&def);
      b2PolygonShape shape;
      shape.SetAsBox(b.size.x / 2, b.size.y / 2);
      b2FixtureDef fd;
      fd.shape = &shape;
      fd.isSensor = sensor;
      fd.friction = 0.4f;
      fd.density = density;
      body->CreateFixture(&fd);
      return body;
    };
    auto disc = [&](Vec2 at, float radius, b2BodyType type, bool sensor, float mass, float bounce) {
      b2BodyDef def;
      def.type = type;
      def.position = B(at);
      def.angularDamping = 0.05f;
      b2Body* body = world.CreateBody(&def);
      b2CircleShape shape;
      shape.m_radius = radius;
      b2FixtureDef fd;
      fd.shape = &shape;
      fd.isSensor = sensor;
      fd.friction = bounce > 0 ? 0.0f : 0.4f;
      fd.restitution = bounce;
      fd.density = mass / (bs::kPi * radius * radius);
      body->CreateFixture(&fd);
      return body;
    };
    for (auto& w : level.walls) box(w, b2_staticBody, false, 0);
    for (auto& b : level.beams) box(b, b2_staticBody, false, 0);
    for (Vec2 top : level.ropes) {
      box({top, {0.1f, 1}}, b2_staticBody, true, 0);
      b2Body* barrel =
          box({top - Vec2{0, 1.5f}, kBarrelSize}, b2_dynamicBody, false, kBarrelMass / (kBarrelSize.x * kBarrelSize.y));
      barrel->SetAngularDamping(0.05f);
      b2RevoluteJointDef hinge;
      hinge.Initialize(ground, barrel, B(top - Vec2{0, 0.5f}));
      world.CreateJoint(&hinge);
      barrel->ApplyForceToCenter({300, 0}, true);
    }
    for (Vec2 at : level.boulders) disc(at, kBoulderRadius, b2_dynamicBody, false, kBoulderMass, 0);
    for (auto& [at, v] : level.bullets) {
      b2Body* bullet = disc(at, kBulletRadius, b2_dynamicBody, false, kBulletMass, 1);
      bullet->SetGravityScale(0);
      bullet->SetBullet(true);
      bullet->SetLinearVelocity(B(v));
    }
    for (Vec2 at : level.enemies) disc(at, kEnemyRadius, b2_staticBody, true, 1, 0);
  }

  void Step() { world.Step(kStep, 8, 3); }
};

// ---- Through our components ----

// What the game's props do in their handlers, in miniature: look at the other
// party and count.
struct BulletRules : bs::Component {
  int ricochets = 0, passed = 0;
  void OnCollisionEnter2D(const bs::Collision2D& c) override {
    if (c.gameObject->name().find("Wooden Beam") != std::string::npos && c.contactCount() > 0) ++ricochets;
  }
  void OnTriggerEnter2D(bs::Collider2D& other) override { passed += other.gameObject().CompareTag("Untagged"); }
};

struct Reacts : bs::Component {
  int touched = 0;
  void OnCollisionEnter2D(const bs::Collision2D& c) override { touched += c.contactCount(); }
  void OnTriggerEnter2D(bs::Collider2D&) override { ++touched; }
};

struct GameWorld {
  bs::Engine engine;
  bs::PhysicsSystem physics;

  explicit GameWorld(const Level& level) {
    engine.AddSystem(physics);
    bs::Scene& scene = engine.scenes().active();
    auto place = [&](const std::string& name, Vec2 at, float degrees,
                     bs::Transform* parent = nullptr) -> bs::GameObject& {
      auto& go = scene.CreateObject(name, parent);
      go.transform().SetPosition(at);
      go.transform().SetRotation(degrees);
      return go;
    };
    auto boxCollider = [](bs::GameObject& go, Vec2 size, bool trigger) {
      auto& c = go.AddComponent<bs::BoxCollider2D>();
      c.SetSize(size);
      c.SetIsTrigger(trigger);
    };
    for (auto& w : level.walls) boxCollider(place("Border", w.center, w.degrees), w.size, false);
    for (auto& b : level.beams) boxCollider(place("Wooden Beam", b.center, b.degrees), b.size, false);
    for (Vec2 top : level.ropes) {
      auto& rope = place("Rope", top, 0);
      boxCollider(rope, {0.1f, 1}, true);
      rope.AddComponent<Reacts>();
      auto& barrel = place("Hung Barrel", top - Vec2{0, 1.5f}, 0, &rope.transform());
      auto& body = barrel.AddComponent<bs::Rigidbody2D>();
      body.SetMass(kBarrelMass);
      boxCollider(barrel, kBarrelSize, false);
      barrel.AddComponent<bs::HingeJoint2D>().SetAnchor({0, 1});
      barrel.AddComponent<Reacts>();
      body.AddForce({300, 0});
    }
    for (Vec2 at : level.boulders) {
      auto& boulder = place("Boulder", at, 0);
      boulder.AddComponent<bs::Rigidbody2D>().SetMass(kBoulderMass);
      boulder.AddComponent<bs::CircleCollider2D>().SetRadius(kBoulderRadius);
      boulder.AddComponent<Reacts>();
    }
    auto bouncy = std::make_shared<const bs::PhysicsMaterial2D>(bs::PhysicsMaterial2D{0, 1});
    for (auto& [at, v] : level.bullets) {
      auto& bullet = place("Player Bullet", at, 0);
      auto& body = bullet.AddComponent<bs::Rigidbody2D>();
      body.SetMass(kBulletMass);
      body.SetGravityScale(0);
      body.SetContinuousCollision(true);
      auto& shape = bullet.AddComponent<bs::CircleCollider2D>();
      shape.SetRadius(kBulletRadius);
      shape.SetSharedMaterial(bouncy);
      bullet.AddComponent<BulletRules>();
      body.SetVelocity(v);
    }
    auto& allEnemies = place("AllEnemy", {0, 0}, 0);
    for (Vec2 at : level.enemies) {
      auto& enemy = place("Muzzi Yellow", at, 0, &allEnemies.transform());
      auto& shape = enemy.AddComponent<bs::CircleCollider2D>();
      shape.SetRadius(kEnemyRadius);
      shape.SetIsTrigger(true);
      enemy.AddComponent<Reacts>();
    }
  }

  void Step() { physics.FixedStep(kStep); }
};

const b2World& WorldOf(BareWorld& w) { return w.world; }
const b2World& WorldOf(GameWorld& w) { return w.physics.world(); }

// Where every body ended up: equal in both runs when they simulate the same world.
double Checksum(const b2World& world) {
  double sum = 0;
  for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext())
    sum += b->GetPosition().x + 3.0 * b->GetPosition().y + 7.0 * b->GetAngle();
  return sum;
}

// Returns the seconds one run of the level took, on average.
template <class World>
double RunLevel(benchmark::State& state, int copies = 1) {
  const Level level(copies);
  std::uint64_t warmSteps = 0, allocations = 0;
  int bodies = 0;
  double checksum = 0, seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<World>(level);
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kWarmSteps; ++i) world->Step();
    const std::uint64_t before = bench::AllocationCount();
    for (int i = kWarmSteps; i < kSteps; ++i) world->Step();
    allocations += bench::AllocationCount() - before;
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    warmSteps += kSteps - kWarmSteps;
    state.PauseTiming();
    const b2World& w = WorldOf(*world);
    bodies = w.GetBodyCount();
    checksum = Checksum(w);
    world.reset();
    state.ResumeTiming();
  }
  state.counters["allocs_per_step"] = static_cast<double>(allocations) / static_cast<double>(warmSteps);
  state.counters["bodies"] = bodies;
  state.counters["checksum"] = checksum;
  state.counters["step_us"] = benchmark::Counter(static_cast<double>(state.iterations()) * kSteps,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  return state.iterations() ? seconds / static_cast<double>(state.iterations()) : 0;
}

void PhysicsStepBare(benchmark::State& state) { RunLevel<BareWorld>(state); }
void PhysicsStepGame(benchmark::State& state) { RunLevel<GameWorld>(state); }

// The cost of the 1x world, per world kind, once its run has gone.
template <class World>
double oneCopySeconds = 0;

template <class World>
void Scaling(benchmark::State& state) {
  const int copies = static_cast<int>(state.range(0));
  const double seconds = RunLevel<World>(state, copies);
  if (copies == 1) oneCopySeconds<World> = seconds;
  if (oneCopySeconds < World >> 0) state.counters["cost_vs_1x"] = seconds / oneCopySeconds<World>;
}

void PhysicsScalingBare(benchmark::State& state) { Scaling<BareWorld>(state); }
void PhysicsScaling(benchmark::State& state) { Scaling<GameWorld>(state); }

BENCHMARK(PhysicsStepBare)->Unit(benchmark::kMillisecond);
BENCHMARK(PhysicsStepGame)->Unit(benchmark::kMillisecond);
BENCHMARK(PhysicsScalingBare)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(PhysicsScaling)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
