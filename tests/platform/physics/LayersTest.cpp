/*
 * Tests which layers collide, first on the settings alone and then in running worlds. Each world
 * drops a ball onto an upper floor with a solid one below, so the resting height tells which floor
 * held it: -0.5 for the upper, -2.5 for the lower. The layer names are global, so they are set
 * before the cases and reset after them.
 */
#include <functional>

#include "PhysicsFixture.h"
#include "platform/physics/Physics2D.h"

namespace physics_test {
namespace {

using namespace bs;

// Layers as a project names them.
void NameLayers() { ProjectSettings::SetLayers({"Default", "", "", "", "", "", "", "", "Ball", "Ghost"}); }

// A pair is stored once for both orders, and a layer meets itself by default. Layers run from 0 to
// 31, so 32 collides with nothing.
TEST(LayerMatrix, SettingsNameWhichLayersMeet) {
  PhysicsSettings settings;
  EXPECT_TRUE(settings.LayersCollide(3, 30));
  settings.SetLayersCollide(3, 30, false);
  EXPECT_FALSE(settings.LayersCollide(3, 30));
  EXPECT_FALSE(settings.LayersCollide(30, 3));
  EXPECT_TRUE(settings.LayersCollide(3, 3));
  EXPECT_FALSE(settings.LayersCollide(3, 32));
}

// A ball falls onto a floor that it should not meet, with a solid floor below.
struct LayerCase {
  const char* name;
  bool apartInSettings;  // the ball's and the ghost layer do not meet from the start
  const char* floorLayer;
  // Left null when the layers are apart from the start; the check that the upper floor holds the
  // ball is then skipped.
  std::function<void(GameObject& floor)> whilePlaying;
};

TEST(LayerMatrix, LayersThatDoNotMeetPassThroughEachOther) {
  NameLayers();
  const int ball = ProjectSettings::NameToLayer("Ball"), ghost = ProjectSettings::NameToLayer("Ghost");
  const LayerCase cases[] = {
      {"apart in the settings", true, "Ghost", nullptr},
      {"set apart while playing", false, "Ghost", [&](GameObject&) { Physics2D::IgnoreLayerCollision(ball, ghost); }},
      {"floor moved to a layer apart while playing", true, "Default",
       [&](GameObject& floor) { floor.SetLayer(ghost); }},
  };
  for (const LayerCase& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsSettings settings;
    if (c.apartInSettings) settings.SetLayersCollide(ball, ghost, false);
    PhysicsScene world(settings);
    auto& floor = world.Block("floor", {0, -1}, {4, 0.5f});
    floor.SetLayer(ProjectSettings::NameToLayer(c.floorLayer));
    world.Block("solid floor", {0, -3}, {4, 0.5f});
    auto& dropped = world.Ball("ball", {0, 0});
    dropped.SetLayer(ball);
    if (c.whilePlaying) {
      world.Step(40);
      EXPECT_NEAR(dropped.transform().position().y, -0.5f, 0.02f);  // held for now
      // The ball is already resting on the floor here, so the change has to undo an existing
      // contact, not just prevent new ones.
      c.whilePlaying(floor);
    }
    world.Step(80);
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(ball, ghost));
    EXPECT_NEAR(dropped.transform().position().y, -2.5f, 0.02f);
  }
  // A plain TEST has no PhysicsTest destructor to do this, and the names would leak into later
  // tests.
  ProjectSettings::Reset();
}

}  // namespace
}  // namespace physics_test
