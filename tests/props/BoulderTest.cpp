// Boulders: ground contacts, freezing, effects and sounds, the pushes of the
// bullet and the glove, and a long life that leaves nothing behind.
#include <gmock/gmock.h>

#include "platform/core/ObjectTemplate.h"
#include "props/Boulder.h"
#include "props/BoulderVFXSFX.h"
#include "props/PropFixture.h"
#include "props/SimpleBoulder.h"

namespace {

using test::PropFixture;

// Builds boulders above a fixed ground and passes contacts to their handlers by hand, so the
// number of bounces is exact. Results are read from the body type, the live dust objects, the
// played clips ("a" impact, "b" bullet) and a counter on the shared collision event.
struct BoulderTest : PropFixture {
  // The effects are plain objects whose name is the only thing Dusts() has to recognise them by.
  bs::CodeTemplate dust{
      "Dust", [](bs::Scene& s, bs::Transform* parent) -> bs::GameObject& { return s.CreateObject("Dust", parent); }};
  bs::GameObject* ground = nullptr;
  int collisions = 0;
  std::uint64_t listener = 0;

  // The ground is 1 high and centred at y -3, so its top is at -2.5, the height used for the
  // contacts below. A boulder at the origin reaches down only to -0.5 and does not touch it at the
  // start.
  BoulderTest() {
    ground = &Object("ground", {0, -3});
    ground->SetLayer(bs::ProjectSettings::NameToLayer("Ground"));
    ground->AddComponent<bs::BoxCollider2D>().SetSize({10, 1});
    listener = KX::Boulder::onBoulderCollision.Subscribe(std::function<void()>([this] { ++collisions; }));
  }
  // The event is static and its handler holds this fixture's pointer, so it must be removed before
  // the fixture is gone.
  ~BoulderTest() override { KX::Boulder::onBoulderCollision.Unsubscribe(listener); }

  // T selects the boulder class under test. The clips, effect and bounce limit are set while the
  // object is inactive, so they are there when it starts.
  template <class T = KX::Boulder>
  T& Stone(const std::string& tag = "Boulder", int bounces = 2) {
    auto& o = Object("boulder", {0, 0}, tag);
    o.SetActive(false);
    o.AddComponent<bs::Rigidbody2D>();
    o.AddComponent<bs::CircleCollider2D>().SetRadius(0.5f);
    o.AddComponent<bs::AudioSource>();
    auto& fx = o.AddComponent<KX::BoulderVFXSFX>();
    fx._boulderImpact = clipA;
    fx._bulletCollision = clipB;
    fx._vfx = &dust;
    auto& boulder = o.AddComponent<T>();
    boulder._numberOfBounce = bounces;
    o.SetActive(true);
    Frame();  // its first frame finds its effects
    return boulder;
  }
  int Dusts() const {
    int n = 0;
    // Objects already marked destroyed can still be listed in the scene, so they are left out of
    // the count.
    for (const auto& o : scene.objects()) n += o->name() == "Dust" && !o->isDestroyed();
    return n;
  }
  bs::RigidbodyType2D TypeOf(const bs::Component& c) { return c.GetComponent<bs::Rigidbody2D>()->bodyType(); }
  float Spin(const bs::Component& c) { return c.GetComponent<bs::Rigidbody2D>()->angularVelocity(); }
};

// The limit is the number of contacts survived: with 2 the third contact freezes the boulder, with
// 0 the first one does.
TEST_F(BoulderTest, ItFreezesOnTheGroundContactPastItsBounces) {
  for (int bounces : {2, 0}) {
    SCOPED_TRACE(bounces);
    auto& boulder = Stone("Boulder", bounces);
    std::vector<bool> frozen;
    for (int i = 0; i < bounces + 1; ++i) {
      boulder.OnCollisionEnter2D(ContactWith(*ground, {0, -2.5f}));
      frozen.push_back(TypeOf(boulder) == bs::RigidbodyType2D::Static);
    }
    // One frozen entry, together with the last entry being frozen, means that no earlier contact
    // froze it.
    EXPECT_EQ(std::count(frozen.begin(), frozen.end(), true), 1);
    EXPECT_TRUE(frozen.back()) << "froze on contact " << bounces + 1;
    EXPECT_EQ(boulder._bounceCounter, 0) << "counts afresh once frozen";
    scene.Destroy(boulder.gameObject());
    Frame();
  }
  // The freezing contact raises the event too: 3 contacts for the limit of 2, plus 1 for the limit
  // of 0.
  EXPECT_EQ(collisions, 3 + 1);
}

TEST_F(BoulderTest, AHungObjectShowsTwoEffectsAndSoundsItsImpactOtherBouldersOneAndSilence) {
  struct Case {
    const char* tag;
    int effects, impacts;
  };
  // The limit of 5 passed below keeps the single contact from freezing the boulder, so only the
  // tag makes the difference.
  for (Case c : {Case{"Boulder", 1, 0}, Case{"Hung Object", 2, 1}}) {
    SCOPED_TRACE(c.tag);
    auto& boulder = Stone(c.tag, 5);
    // The list of played clips runs on through both cases, so each one compares against its own
    // start.
    const int before = Played("a");
    boulder.OnCollisionEnter2D(ContactWith(*ground, {0.2f, -2.5f}));
    EXPECT_EQ(Dusts(), c.effects);
    EXPECT_EQ(Played("a") - before, c.impacts);
    scene.Destroy(boulder.gameObject());
    Seconds(1.5);  // the effects have played and gone
    EXPECT_EQ(Dusts(), 0);
  }
}

TEST_F(BoulderTest, TheBulletPushesBothKindsOnlyTheSimpleOneSpinsAndNeitherEndsTheBullet) {
  struct Case {
    bool simple;
    float hitX;  // the bullet's side
    float pushSign;
    bool spins;
  };
  for (Case c :
       {Case{false, 1, -1, false}, Case{false, -1, 1, false}, Case{false, 0, 1, false}, Case{true, 1, -1, true}}) {
    SCOPED_TRACE(testing::Message() << (c.simple ? "simple" : "boulder") << " hit from x " << c.hitX);
    KX::Boulder& boulder = c.simple ? Stone<KX::SimpleBoulder>() : Stone();
    // Level with it, or straight above for the case of local x exactly 0.
    auto& bullet = Body("bullet", {c.hitX, c.hitX == 0 ? 0.7f : 0.0f}, "Player Bullet");
    // At this radius the two circles touch at a distance of 0.6. The bullet starts 0.7 or 1 away,
    // so no real contact adds to the one made by hand.
    bullet.GetComponent<bs::CircleCollider2D>()->SetRadius(0.1f);
    Steps(1);
    boulder.OnCollisionEnter2D(ContactWith(bullet, {c.hitX * 0.5f, 0}));
    Steps(1);
    // 2000 N over one step on 1 kg.
    EXPECT_NEAR(boulder.GetComponent<bs::Rigidbody2D>()->velocity().x, c.pushSign * 2000 * 0.02f, 1.0f);
    EXPECT_EQ(Spin(boulder) != 0, c.spins);
    EXPECT_TRUE(bullet.activeSelf());
    EXPECT_EQ(Played("b"), 1);
    scene.Destroy(boulder.gameObject());
    scene.Destroy(bullet);
    Seconds(1.5);
    // Clears the played clips so that the next case again expects exactly one "b". The wait before
    // it lets this case's effects run out.
    audio.silent()->ClearPlayed();
  }
}

// The glove stands to the left, so the push goes right: 14000 * 0.02 / 10 = 28 units a second at
// 10 kg.
TEST_F(BoulderTest, TheSimpleBoulderAnswersTheGloveHarderForGoodStopsAtEnemiesAndNeverShakes) {
  auto& boulder = Stone<KX::SimpleBoulder>();
  boulder._stopMoveEnemyCollision = true;
  boulder.GetComponent<bs::Rigidbody2D>()->SetMass(10);
  auto& glove = Object("glove", {-3, 0}, "Boxing Glove");
  glove.AddComponent<bs::BoxCollider2D>().SetIsTrigger(true);
  Steps(1);
  boulder.OnTriggerEnter2D(*glove.GetComponent<bs::Collider2D>());
  // The boulder's stored force itself has changed, so the larger value stays after this push.
  EXPECT_EQ(boulder.addforce(), KX::SimpleBoulder::kGloveForce);
  Steps(1);
  EXPECT_NEAR(boulder.GetComponent<bs::Rigidbody2D>()->velocity().x, 14000 * 0.02f / 10, 0.5f);
  const float spin = Spin(boulder);
  EXPECT_NE(spin, 0);

  auto& enemy = Object("enemy", {2, 0}, "Muzzi Yellow");
  enemy.AddComponent<bs::CircleCollider2D>().SetIsTrigger(true);
  boulder.OnTriggerEnter2D(*enemy.GetComponent<bs::Collider2D>());
  // An enemy takes away only the linear speed. This depends on the stop flag set at the top of the
  // test.
  EXPECT_EQ(boulder.GetComponent<bs::Rigidbody2D>()->velocity(), (bs::Vec2{0, 0}));
  EXPECT_EQ(Spin(boulder), spin) << "it keeps its spin";

  // Three contacts pass the default limit of 2 and would freeze a plain boulder; this one stays
  // dynamic and does not raise the shared event.
  boulder.OnCollisionEnter2D(ContactWith(*ground, {0, -2.5f}));
  boulder.OnCollisionEnter2D(ContactWith(*ground, {0, -2.5f}));
  boulder.OnCollisionEnter2D(ContactWith(*ground, {0, -2.5f}));
  EXPECT_EQ(collisions, 0);
  EXPECT_EQ(TypeOf(boulder), bs::RigidbodyType2D::Dynamic);
}

TEST_F(BoulderTest, ABoulderThatBouncesAThousandTimesLeavesABoundedScene) {
  auto& boulder = Stone("Hung Object", 1000000);
  const std::size_t before = ObjectCount();
  std::size_t most = 0;
  for (int i = 0; i < 1000; ++i) {
    boulder.OnCollisionEnter2D(ContactWith(*ground, {0, -2.5f}));
    Frame(0.05f);
    most = std::max(most, ObjectCount());
  }
  // Two effects a bounce, each gone a second after it showed.
  EXPECT_LT(most - before, 50u);
}

}  // namespace
