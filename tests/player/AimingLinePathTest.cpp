// The aim guide's path: the bullet's disc cast against the level, turned at
// each contact as the two surfaces mix, and stopped where a flight ends.
#include <gtest/gtest.h>

#include <memory>

#include "PlayerLevel.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "player/AimingLinePath.h"

namespace {

using bs::Vec2;

struct AimingLinePathTest : ::testing::Test, test::PlayerLevel {
  // A room above the player: side walls with inner faces at x = -3 and 3,
  // a floor at y = 0, all tagged and surfaced as a case asks.
  void Room(const std::string& rightTag, bs::PhysicsMaterial2D surface) {
    auto material = std::make_shared<const bs::PhysicsMaterial2D>(surface);
    for (auto* o : {&Block("Left", {-3.5f, 3}, {1, 8}), &Block("Right", {3.5f, 3}, {1, 8}, rightTag),
                    &Block("Floor", {0, -0.5f}, {6, 1})})
      o->GetComponent<bs::BoxCollider2D>()->SetSharedMaterial(material);
  }
};

TEST_F(AimingLinePathTest, FollowsTheBulletToItsSecondContactOrWhereItsFlightEnds) {
  struct Case {
    const char* what;
    const char* rightTag;
    bs::PhysicsMaterial2D walls;
    KX::AimingLinePath::Bullet bullet;
    Vec2 direction;
    bool enemyInTheWay;
    std::vector<Vec2> points, contacts;
  };
  const float r = 0.14f;
  const KX::AimingLinePath::Bullet stone{r, 0xFFFFFFFFu, 0, 1};
  const Case cases[] = {
      {"across and back",
       "Untagged",
       {0.4f, 0},
       stone,
       {1, 0},
       false,
       {{0, 2}, {3 - r, 2}, {-3 + r, 2}},
       {{3, 2}, {-3, 2}}},
      {"an enemy is passed",
       "Untagged",
       {0.4f, 0},
       stone,
       {1, 0},
       true,
       {{0, 2}, {3 - r, 2}, {-3 + r, 2}},
       {{3, 2}, {-3, 2}}},
      {"an opening ends the flight", "OutOfScreen", {0.4f, 0}, stone, {1, 0}, false, {{0, 2}, {3 - r, 2}}, {{3, 2}}},
      // Friction 1 on both sides takes all the tangent speed of a 45-degree
      // hit: the stone leaves the floor straight up, to the room's top (reach 10).
      {"friction mixes",
       "Untagged",
       {1, 0},
       {r, 0xFFFFFFFFu, 1, 1},
       {-1, -1},
       false,
       {{0, 2}, {-2 + r, r}, {-2 + r, 10 + r}},
       {{-2 + r, 0}}},
      {"a dead bounce stops it",
       "Untagged",
       {0, 0},
       {r, 0xFFFFFFFFu, 0, 0},
       {1, 0},
       false,
       {{0, 2}, {3 - r, 2}},
       {{3, 2}}},
  };
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Room(c.rightTag, c.walls);
    if (c.enemyInTheWay) Enemy("Enemy", {1.5f, 2});
    Frame();  // the colliders join the world
    KX::AimingLinePath path;
    path.Trace({0, 2}, c.direction, 10, c.bullet);
    ASSERT_EQ(path.points().size(), c.points.size());
    for (std::size_t i = 0; i < c.points.size(); ++i) {
      EXPECT_NEAR(path.points()[i].x, c.points[i].x, 0.02f) << i;
      EXPECT_NEAR(path.points()[i].y, c.points[i].y, 0.02f) << i;
    }
    ASSERT_EQ(path.contacts().size(), c.contacts.size());
    for (std::size_t i = 0; i < c.contacts.size(); ++i) {
      EXPECT_NEAR(path.contacts()[i].x, c.contacts[i].x, 0.02f) << i;
      EXPECT_NEAR(path.contacts()[i].y, c.contacts[i].y, 0.02f) << i;
    }
    for (const char* name : {"Left", "Right", "Floor", "Enemy"})
      if (bs::GameObject* o = scene().FindObject(name)) scene().Destroy(*o);
    Frame();
  }
}

TEST_F(AimingLinePathTest, TakesTheBulletsDiscLayersAndSurfaceFromItsObject) {
  Open();
  bs::GameObject& bullet = *bullets().front();
  const auto b = KX::AimingLinePath::BulletOf(bullet);
  const auto* disc = bullet.GetComponent<bs::CircleCollider2D>();
  EXPECT_FLOAT_EQ(b.radius, disc->radius() * bullet.transform().lossyScale().x);
  EXPECT_EQ(b.layerMask, bs::Physics2D::GetLayerCollisionMask(bullet.layer()));
  const bs::PhysicsMaterial2D surface = disc->sharedMaterial() ? *disc->sharedMaterial() : bs::PhysicsMaterial2D{};
  EXPECT_FLOAT_EQ(b.bounciness, surface.bounciness);
  EXPECT_FLOAT_EQ(b.friction, surface.friction);
}

}  // namespace
