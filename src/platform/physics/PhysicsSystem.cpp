#include "platform/physics/PhysicsSystem.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_joint.h>
#include <box2d/b2_timer.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/physics/BodyLink.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/ContactQueue.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/PhysicsDebugView.h"

namespace bs {
namespace {

PhysicsSystem* current = nullptr;

template <class T>
void AddTo(std::vector<T*>& list, T& item) {
  // An index of 0 or more means the item is already listed, so registering twice has no effect.
  if (item.registryIndex >= 0) return;
  item.registryIndex = static_cast<int>(list.size());
  list.push_back(&item);
}

// Swap-remove: the order of these lists carries no meaning.
template <class T>
void RemoveFrom(std::vector<T*>& list, T& item) {
  int i = item.registryIndex;
  // The slot must hold this very item; an unlisted item or a stale index leaves the list
  // untouched.
  if (i < 0 || i >= static_cast<int>(list.size()) || list[static_cast<std::size_t>(i)] != &item) return;
  list[static_cast<std::size_t>(i)] = list.back();
  // Removing slot 1 of 4 moves the item of slot 3 into slot 1. When the item is itself the last,
  // it gets its own index back here, so the reset to -1 has to come afterwards.
  list[static_cast<std::size_t>(i)]->registryIndex = i;
  list.pop_back();
  item.registryIndex = -1;
}

}  // namespace

// Layer filtering (Box2D's own filter bits hold only 16 layers) and the
// world's notices about what it destroys along with a body.
class PhysicsSystem::WorldCallbacks final : public b2ContactFilter, public b2DestructionListener {
 public:
  explicit WorldCallbacks(PhysicsSystem& system) : system_(system) {}

  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    Collider2D* ca = Collider2D::FromFixture(a);
    Collider2D* cb = Collider2D::FromFixture(b);
    // A fixture without a collider has no layer, so it may touch everything.
    if (!ca || !cb) return true;
    return system_.LayersCollide(ca->filterLayer(), cb->filterLayer());
  }
  void SayGoodbye(b2Joint* joint) override {
    // Box2D reports only joints it destroys implicitly with a body here, not those removed by a
    // direct DestroyJoint.
    if (auto* hinge = reinterpret_cast<HingeJoint2D*>(joint->GetUserData().pointer)) hinge->JointGone();
  }
  void SayGoodbye(b2Fixture* fixture) override {
    if (Collider2D* c = Collider2D::FromFixture(fixture)) c->ForgetFixture(fixture);
  }

 private:
  PhysicsSystem& system_;
};

PhysicsSystem::PhysicsSystem(PhysicsSettings settings)
    : settings_(settings),
      contacts_(std::make_unique<ContactQueue>()),
      callbacks_(std::make_unique<WorldCallbacks>(*this)),
      debugView_(std::make_unique<PhysicsDebugView>()) {
  if (current) {
    std::fprintf(stderr, "only one physics system may exist at a time\n");
    std::abort();
  }
  current = this;
  StartWorld();
  links_.reserve(256);
  colliders_.reserve(256);
}

PhysicsSystem::~PhysicsSystem() {
  // The components outlive the world here: they let go of everything in it.
  for (HingeJoint2D* j : joints_) j->Forget();
  for (HingeJoint2D* j : jointRequests_) j->Forget();
  for (Collider2D* c : colliders_) c->Forget();
  for (BodyLink* l : links_) l->Forget();
  world_->SetContactListener(nullptr);
  world_->SetDestructionListener(nullptr);
  // Members are destroyed in reverse order of declaration, which would end the contact queue and
  // the callbacks before the world. Resetting it here ends the world while they still exist.
  world_.reset();
  if (Engine* engine = Engine::TryGet()) engine->RemoveSystem(*this);
  current = nullptr;
}

PhysicsSystem* PhysicsSystem::Current() { return current; }

void PhysicsSystem::StartWorld() {
  if (world_) {
    world_->SetContactListener(nullptr);
    world_->SetDestructionListener(nullptr);
  }
  world_ = std::make_unique<b2World>(b2Vec2{settings_.gravity.x, settings_.gravity.y});
  world_->SetContactListener(contacts_.get());
  world_->SetContactFilter(callbacks_.get());
  world_->SetDestructionListener(callbacks_.get());
  ground_ = nullptr;
  used_ = false;
}

b2World& PhysicsSystem::world() {
  // Box2D keeps what its bodies left behind (its broad phase's tree among
  // it): a level loaded again in the same run, a restart, would play a hair
  // apart from its first load, and a chain of falls and blasts far apart.
  if (used_ && links_.empty() && colliders_.empty() && joints_.empty() && jointRequests_.empty() &&
      world_->GetBodyCount() == (ground_ ? 1 : 0) && !world_->IsLocked())
    StartWorld();
  return *world_;
}

int PhysicsSystem::bodyCount() const { return world_->GetBodyCount(); }

void PhysicsSystem::SetGravity(Vec2 gravity) {
  settings_.gravity = gravity;
  // Box2D does not wake sleeping bodies for this; they feel the new gravity once something else
  // wakes them.
  world_->SetGravity({gravity.x, gravity.y});
}

void PhysicsSystem::SetLayersCollide(int a, int b, bool collide) {
  if (settings_.LayersCollide(a, b) == collide) return;
  settings_.SetLayersCollide(a, b, collide);
  RefilterAll();
}

// Box2D keeps its filter decision for as long as a contact exists. Refilter marks a fixture's
// contacts to be decided again in the next step and lets pairs refused earlier be found anew.
void PhysicsSystem::RefilterAll() {
  for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext())
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
}

bool PhysicsSystem::Locked(const char* what) const {
  if (!world_->IsLocked()) return false;
  Log::Error(std::string("cannot ") + what + " while the physics world steps; do it after the step");
  return true;
}

b2Body& PhysicsSystem::groundBody() {
  // Made on first need. That first call must not come while the world steps, as Box2D creates no
  // bodies then.
  if (!ground_) {
    b2BodyDef def;
    ground_ = world_->CreateBody(&def);
  }
  return *ground_;
}

void PhysicsSystem::Register(BodyLink& link) {
  AddTo(links_, link);
  used_ = true;
}
void PhysicsSystem::Unregister(BodyLink& link) { RemoveFrom(links_, link); }
void PhysicsSystem::Register(Collider2D& collider) {
  AddTo(colliders_, collider);
  used_ = true;
}
void PhysicsSystem::Unregister(Collider2D& collider) { RemoveFrom(colliders_, collider); }
void PhysicsSystem::Register(HingeJoint2D& joint) {
  AddTo(joints_, joint);
  used_ = true;
}

void PhysicsSystem::Unregister(HingeJoint2D& joint) {
  RemoveFrom(joints_, joint);
  // A request may still be waiting; left in the list, it would have the next step build a joint
  // that has gone.
  std::erase(jointRequests_, &joint);
}

void PhysicsSystem::RequestJointBuild(HingeJoint2D& joint) {
  if (std::find(jointRequests_.begin(), jointRequests_.end(), &joint) == jointRequests_.end())
    jointRequests_.push_back(&joint);
}

void PhysicsSystem::BuildRequestedJoints() {
  // Build may log or give up; whatever is still waiting stays for the next step.
  std::size_t kept = 0;
  // Joints that fail to build are packed to the front: if only B of A, B, C fails, it moves to
  // slot 0 and the list shrinks to one entry.
  for (std::size_t i = 0; i < jointRequests_.size(); ++i) {
    HingeJoint2D* j = jointRequests_[i];
    if (!j->Build()) jointRequests_[kept++] = j;
  }
  jointRequests_.resize(kept);
}

void PhysicsSystem::FixedStep(float step) {
  if (step <= 0) return;
  for (std::size_t i = 0; i < colliders_.size(); ++i) colliders_[i]->SyncBeforeStep(step);
  // Built before the world steps, so a new joint already acts in this step.
  if (!jointRequests_.empty()) BuildRequestedJoints();
  for (BodyLink* link : links_) link->BeforeStep(step);
  world_->Step(step, settings_.velocityIterations, settings_.positionIterations);
  for (BodyLink* link : links_) link->AfterStep();
  // The world is unlocked again and the placements are written, so contact handlers may create or
  // destroy bodies and see where this step left things.
  contacts_->Deliver();
  if (debugView_->enabled()) debugView_->Collect(*world_);
}

}  // namespace bs

#if !defined(__EMSCRIPTEN__)
// Box2D times every step for its profile, which nothing here reads: a system
// clock call per phase and per island, a quarter of a bare step. Debian's
// shared Box2D calls its timer through the dynamic linker, so these
// definitions take the place of its own. (The browser's Box2D is built into
// the program and keeps its own.)
b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const { return 0; }
#endif
