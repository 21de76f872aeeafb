// Barrels and ropes on small worlds: the side push, the contact rules of the
// wooden barrel, the hung barrel's start, and the rope.
#include <gmock/gmock.h>

#include <cmath>

#include "platform/physics/HingeJoint2D.h"
#include "platform/render/SpriteRenderer.h"
#include "props/BarrelSFX.h"
#include "props/PropFixture.h"
#include "props/Rope.h"
#include "props/SimpleBarrel.h"

namespace {

using test::PropFixture;

// Opens the push to the tests.
struct PushableBarrel : KX::SimpleBarrel {
  using KX::SimpleBarrel::ApplyForceDirection;
};

// Builds barrels in a bare physics world and hands contacts straight to their handlers, so a test
// picks the other object and the hit point itself. Steps then lets physics turn the applied forces
// into velocities. Clip "a" is the rope's creak and "b" the crush, which is how Played tells them
// apart.
struct BarrelTest : PropFixture {
  template <class T = KX::SimpleBarrel>
  T& Barrel(bs::Vec2 at, const std::string& tag = "Barrel", float mass = 1) {
    auto& o = Object("barrel", at, tag);
    o.SetActive(false);  // fields first, as a level sets them
    o.AddComponent<bs::Rigidbody2D>().SetMass(mass);
    o.AddComponent<bs::CircleCollider2D>().SetRadius(0.4f);
    o.AddComponent<bs::AudioSource>();
    auto& sfx = o.AddComponent<KX::BarrelSFX>();
    sfx._tensionRope = clipA;
    sfx._crushBarrel = clipB;
    auto& barrel = o.AddComponent<T>();
    // Activation comes last because a hung barrel creaks and gets its body settings as it starts,
    // before a test runs any step. Clips, mass and tag have to be in place by then.
    o.SetActive(true);
    return barrel;
  }
  static float VelocityX(const bs::Component& c) { return c.GetComponent<bs::Rigidbody2D>()->velocity().x; }
};

// A hit at a local x above 0 pushes left; 0 or below pushes right. Example: turned by 180 degrees,
// a hit at world x 0.3 lies at local x -0.3, so the push is to the right and the speed becomes 800
// * 0.02 / 1 = 16.
TEST_F(BarrelTest, AShotPushesTheBarrelAwayFromTheSideItHitInTheBarrelsOwnFrame) {
  struct Case {
    float rotation;  // degrees
    float hitX;      // world x of the contact, the barrel at 0
    float pushSign;
  };
  // A turned barrel judges the side by its own x axis, and pushes along the world's.
  for (Case c : {Case{0, 0.3f, -1}, Case{0, 0, +1}, Case{0, -0.3f, +1}, Case{180, 0.3f, +1}, Case{180, -0.3f, -1}}) {
    SCOPED_TRACE(testing::Message() << "rotation " << c.rotation << " hit " << c.hitX);
    auto& barrel = Barrel<PushableBarrel>({0, 0});
    barrel.transform().SetRotation(c.rotation);
    Steps(1);
    // Parked well away from the barrel, so the only hit is the one handed over by ContactWith.
    auto& bullet = Body("bullet", {5, 5}, "Player Bullet");
    barrel.ApplyForceDirection(ContactWith(bullet, {c.hitX, 0}));
    Steps(1);
    // 800 N over one step of 0.02 s on 1 kg.
    EXPECT_NEAR(VelocityX(barrel), c.pushSign * 800 * 0.02f, 0.5f);
    // Both objects go before the next case, which builds its barrel at the same spot and would
    // otherwise overlap this one.
    scene.Destroy(barrel.gameObject());
    scene.Destroy(bullet);
    Steps(1);
  }
}

TEST_F(BarrelTest, AShotEndsOnAPlainBarrelAndADestroyableOneVanishesSayingWhere) {
  std::vector<bs::Vec3> destroyed;
  // The event is static and outlives the test, while the handler writes to a local vector by
  // reference. The id is kept so that the handler can be removed before that vector dies.
  auto id = KX::SimpleBarrel::onSimpleBarrelDestoryed.Subscribe(
      std::function<void(bs::Vec3)>([&](bs::Vec3 at) { destroyed.push_back(at); }));
  auto& plain = Barrel({0, 0});
  auto& fragile = Barrel({3, 1}, "Destroyable Barrel");
  Steps(1);
  for (KX::SimpleBarrel* barrel : {&plain, &fragile}) {
    auto& bullet = Body("bullet", {9, 9}, "Player Bullet");
    // The offset of 0.4 is the collider's radius, so the contact lies on the barrel's right edge.
    barrel->OnCollisionEnter2D(ContactWith(bullet, barrel->transform().position().xy() + bs::Vec2{0.4f, 0}));
    EXPECT_FALSE(bullet.activeSelf()) << "the bullet ends on any barrel";
  }
  EXPECT_TRUE(plain.gameObject().activeSelf());
  EXPECT_FALSE(fragile.gameObject().activeSelf());
  // Exactly one report, from the fragile barrel and with its position; the plain one, hit first,
  // reports nothing.
  EXPECT_THAT(destroyed, testing::ElementsAre(bs::Vec3{3, 1, 0}));
  KX::SimpleBarrel::onSimpleBarrelDestoryed.Unsubscribe(id);
}

TEST_F(BarrelTest, LandingOnAnEnemySmashesTheBarrelOnceAndTheBouncyLayerStopsItDead) {
  auto& barrel = Barrel({0, 0});
  auto& enemy = Object("enemy", {0, -1}, "Muzzi Yellow");
  enemy.AddComponent<bs::CircleCollider2D>().SetIsTrigger(true);
  Steps(1);
  // The first enemy contact comes through the trigger handler and the second through the collision
  // handler, so the two paths have to share one "already smashed" mark.
  barrel.OnTriggerEnter2D(*enemy.GetComponent<bs::Collider2D>());
  // The value 3 is a marker: the first contact has already set its own mass, so a second change
  // would overwrite the 3.
  barrel.GetComponent<bs::Rigidbody2D>()->SetMass(3);
  barrel.OnCollisionEnter2D(ContactWith(enemy, {0, -0.5f}));  // a second enemy contact
  EXPECT_TRUE(barrel.barrelCollided());
  EXPECT_EQ(barrel.GetComponent<bs::Rigidbody2D>()->mass(), 3.0f) << "the second contact changed the mass again";
  EXPECT_EQ(Played("b"), 1);

  auto& shelf = Object("shelf", {0, -3});
  shelf.SetLayer(bs::ProjectSettings::NameToLayer("Bouncy"));
  shelf.AddComponent<bs::BoxCollider2D>();
  barrel.OnCollisionEnter2D(ContactWith(shelf, {0, -2.5f}));
  EXPECT_EQ(barrel.GetComponent<bs::Rigidbody2D>()->bodyType(), bs::RigidbodyType2D::Static);
}

// Detached from what holds it (a wired call), a hung object stays where it
// hangs in the world: it leaves its parent and its hinge, not its place.
TEST_F(BarrelTest, ADetachedHungObjectKeepsItsPlaceAndLeavesItsParentAndHinge) {
  auto& holder = Object("holder", {3, 4});
  holder.transform().SetRotation(30);
  holder.transform().SetLocalScale({2, 2, 1});
  auto& barrel = Barrel({0, 0}, "Hung Barrel");
  auto& hinge = barrel.gameObject().AddComponent<bs::HingeJoint2D>();
  barrel.transform().SetParent(&holder.transform(), false);
  barrel.transform().SetLocalPosition({1, -1, 0});
  const bs::Vec3 before = barrel.transform().position();
  ASSERT_NE(before, (bs::Vec3{1, -1, 0})) << "the test needs the parent to move it";
  barrel.Detach();
  EXPECT_EQ(barrel.transform().parent(), nullptr);
  EXPECT_NEAR(barrel.transform().position().x, before.x, 1e-5f);
  EXPECT_NEAR(barrel.transform().position().y, before.y, 1e-5f);
  EXPECT_FALSE(hinge.enabled());
}

TEST_F(BarrelTest, AHungBarrelStartsSwingingCreaksAndStopsOnTheBouncyLayerStillOnItsRope) {
  auto& barrel = Barrel({0, 0}, "Hung Barrel", 2);
  EXPECT_EQ(Played("a"), 1) << "the rope creaks";
  EXPECT_EQ(barrel.GetComponent<bs::Rigidbody2D>()->bodyType(), bs::RigidbodyType2D::Dynamic);
  // Drag is checked as a range and not as one value; a test should not rely on an exact figure.
  const float drag = barrel.GetComponent<bs::Rigidbody2D>()->linearDrag();
  EXPECT_GE(drag, 0.0f);
  EXPECT_LE(drag, 0.1f);
  Steps(1);
  EXPECT_NEAR(VelocityX(barrel), 1000 * 0.02f / 2, 0.5f);  // 1000 N toward world right for one step

  auto& shelf = Object("shelf", {0, -3});
  shelf.SetLayer(bs::ProjectSettings::NameToLayer("Bouncy"));
  shelf.AddComponent<bs::BoxCollider2D>();
  barrel.OnCollisionEnter2D(ContactWith(shelf, {0, -2.5f}));
  EXPECT_EQ(barrel.GetComponent<bs::Rigidbody2D>()->bodyType(), bs::RigidbodyType2D::Static);

  // Held barrels wait for a button.
  barrel.OnFallBarrelForButton();
  // The body was static just above, so only the button call can have made it dynamic again.
  EXPECT_EQ(barrel.GetComponent<bs::Rigidbody2D>()->bodyType(), bs::RigidbodyType2D::Dynamic);
}

TEST_F(BarrelTest, EachShotThroughARopeCutsItAgainAndTheBarrelFallsOnce) {
  physics.SetGravity({0, -9.81f});
  auto& rope = Object("rope", {0, 1});
  rope.AddComponent<bs::Rigidbody2D>().SetBodyType(bs::RigidbodyType2D::Static);
  rope.AddComponent<bs::BoxCollider2D>().SetIsTrigger(true);
  auto& cut = rope.AddComponent<KX::Rope>();
  int cuts = 0;
  cut.onRopeCut.AddListener([&] { ++cuts; });
  // With 20 kg the starting push of 1000 N gives only 1000 * 0.02 / 20 = 1 unit a second, so the
  // barrel swings gently before the cut.
  auto& barrel = Barrel({0, 0}, "Hung Barrel", 20);
  // The rope gets no direct reference to the barrel. Its hinge is expected to be found through
  // this parent link, which is therefore made before the first steps.
  barrel.transform().SetParent(&rope.transform());
  barrel.gameObject().AddComponent<bs::HingeJoint2D>().SetAnchor({0, 1});
  Steps(2);
  ASSERT_EQ(cut.barrelHinge(), barrel.GetComponent<bs::HingeJoint2D>());

  auto& bullet = Body("bullet", {5, 5}, "Player Bullet");
  auto& stone = Body("stone", {6, 6});
  cut.OnTriggerEnter2D(*stone.GetComponent<bs::Collider2D>());  // not a bullet: nothing
  EXPECT_EQ(cuts, 0);
  // The same bullet enters twice: the cut event is raised both times, while the hinge is simply
  // left disabled.
  cut.OnTriggerEnter2D(*bullet.GetComponent<bs::Collider2D>());
  cut.OnTriggerEnter2D(*bullet.GetComponent<bs::Collider2D>());
  EXPECT_EQ(cuts, 2);
  EXPECT_TRUE(bullet.activeSelf()) << "the bullet flies on";
  EXPECT_FALSE(barrel.GetComponent<bs::HingeJoint2D>()->enabled());
  // 40 steps are 0.8 s, in which free fall covers about 0.5 * 9.81 * 0.64 = 3.1 units. On its
  // hinge, one unit below y 1, the barrel could not get below y 0, so passing -1 proves that it
  // fell.
  Steps(40);
  EXPECT_LT(barrel.transform().position().y, -1.0f);
  EXPECT_TRUE(rope.activeSelf());
}

// The strand is drawn from the ceiling anchor to where the barrel hangs, and
// once cut its upper part stays hung there while the barrel falls away.
TEST_F(BarrelTest, TheRopeIsDrawnToItsSwingingBarrelAndOnceCutItsUpperPartStaysHung) {
  physics.SetGravity({0, -9.81f});
  auto& rope = Object("rope", {0, 1});
  rope.AddComponent<bs::Rigidbody2D>().SetBodyType(bs::RigidbodyType2D::Static);
  rope.AddComponent<bs::BoxCollider2D>().SetIsTrigger(true);
  auto& strandObject = scene.CreateObject("Strand", &rope.transform());
  strandObject.transform().SetPosition({0, 1, 0});
  auto& strand = strandObject.AddComponent<bs::SpriteRenderer>();
  strand.size = {0.1f, 2};
  rope.SetActive(false);
  auto& cut = rope.AddComponent<KX::Rope>();
  cut._strand = &strand;
  rope.SetActive(true);
  auto& barrel = Barrel({0, -0.5f}, "Hung Barrel", 20);
  barrel.transform().SetParent(&rope.transform());
  auto& hinge = barrel.gameObject().AddComponent<bs::HingeJoint2D>();
  hinge.SetAnchor({0, 0.5f});  // the barrel's top, at the strand's lower end
  Steps(2);
  // The strand's two ends as drawn.
  auto ends = [&] {
    const float a = strand.transform().rotation() / 57.29578f;
    const bs::Vec2 half{std::sin(a) * strand.size.y / 2, -std::cos(a) * strand.size.y / 2};
    const bs::Vec2 c = strand.transform().position().xy();
    return std::pair{bs::Vec2{c.x - half.x, c.y - half.y}, bs::Vec2{c.x + half.x, c.y + half.y}};
  };
  auto expectNear = [](bs::Vec2 a, bs::Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 0.02f);
    EXPECT_NEAR(a.y, b.y, 0.02f);
  };

  // Knocked away from the end of the strand (a joint stretched by a hard
  // hit): the strand reaches the barrel in every frame while the joint pulls
  // it back.
  barrel.transform().SetPosition({1.5f, -0.2f, 0});
  for (int i = 0; i < 20; ++i) {
    Steps(1);
    auto [top, bottom] = ends();
    expectNear(top, {0, 2});
    expectNear(bottom, barrel.transform().TransformPoint({0, 0.5f}));
    if (i == 0) {
      EXPECT_GT(bottom.x, 0.1f) << "the barrel was knocked away";
    }
  }

  // Cut half way down: the upper half hangs from the anchor, the barrel falls.
  auto& bullet = Body("bullet", {0, 1}, "Player Bullet");
  cut.OnTriggerEnter2D(*bullet.GetComponent<bs::Collider2D>());
  Steps(40);
  ASSERT_LT(barrel.transform().position().y, -2.0f);
  auto [top, bottom] = ends();
  expectNear(top, {0, 2});
  expectNear(bottom, {0, 1});
}

}  // namespace
