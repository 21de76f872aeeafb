// What the search takes for one position and what for two: a fixture map's
// round played in this process, as a worker of the search plays it.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GameComponents.h"
#include "platform/app/CommandLine.h"
#include "platform/app/DataFolder.h"
#include "platform/app/Runtime.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "solver/ForkPool.h"
#include "solver/ShotPlayer.h"

namespace {

// solver-slot-wide: one enemy above a slot in a barrier, the player below,
// nothing that moves. A shot either passes the slot and wins, ends on the
// player himself (no miss) or flies off (one miss).
struct SolverPositionTest : ::testing::Test {
  bs::DataFolder data;
  std::unique_ptr<bs::Runtime> runtime;
  std::unique_ptr<KX::ShotPlayer> player;

  void SetUp() override {
    KX::RegisterGameComponents();
    ASSERT_TRUE(data.UseScratch());
    bs::CommandLine cl;
    cl.headless = true;
    cl.map = std::string(BANKSHOT_TEST_FIXTURES) + "/maps/solver-slot-wide.tmj";
    runtime = std::make_unique<bs::Runtime>(cl);
    ASSERT_TRUE(runtime->ok() && runtime->LoadFirstScene());
    player = std::make_unique<KX::ShotPlayer>(runtime->engine(), cl.frameTime);
    std::string error;
    ASSERT_TRUE(player->Start(error)) << error;
  }
  void TearDown() override {
    player.reset();
    runtime.reset();
  }

  std::uint64_t Signature() const { return player->probe().Signature(); }
};

// Positions that play on alike are one position, however they were reached;
// a miss more is another one, even where nothing else tells them apart: with
// few bullets it is the third star.
TEST_F(SolverPositionTest, ShotsThatEndAlikeAreOnePositionAndAMissMoreIsAnother) {
  constexpr int kDirections = 72;
  std::vector<KX::TryRecord> records;
  int faults = 0;
  const std::vector<KX::Shot> none;
  ASSERT_TRUE(KX::RunTries(
      *player, {{0, 0, kDirections}}, [&none](int) -> const std::vector<KX::Shot>& { return none; },
      [](KX::ShotPlayer& p, int, int direction, KX::TryRecord& r) {
        auto target = p.AimPoint(2 * 3.14159265358979 * direction / kDirections);
        if (!target) return;
        const KX::ShotOutcome o = p.Fire(*target);
        r.end = static_cast<std::int32_t>(o.end);
        r.missed = o.state.missed;
        if (o.end == KX::ShotEnd::Ready) r.signature = p.probe().Signature();
      },
      4, std::chrono::steady_clock::now() + std::chrono::minutes(2), records, faults));
  ASSERT_EQ(faults, 0);
  std::map<int, std::set<std::uint64_t>> byMisses;
  for (const KX::TryRecord& r : records)
    if (r.index >= 0 && static_cast<KX::ShotEnd>(r.end) == KX::ShotEnd::Ready) byMisses[r.missed].insert(r.signature);
  ASSERT_EQ(byMisses.size(), 2u) << "both a shot onto the player and a miss";
  EXPECT_EQ(byMisses[0].size(), 1u);
  EXPECT_EQ(byMisses[1].size(), 1u);
  EXPECT_NE(*byMisses[0].begin(), *byMisses[1].begin());
}

// Where a collider stands is read to a quarter of a unit along each axis and
// to 15 degrees of its turn: a step of a unit either way, or a turn of 30
// degrees, is another position; a nudge below the rounding is the same one.
TEST_F(SolverPositionTest, WhereAColliderStandsAlongEitherAxisAndItsTurnTellPositionsApart) {
  struct Case {
    const char* name;
    bs::Vec3 step;
    float turn;
    bool another;
  };
  const Case cases[] = {
      {"a unit right", {1, 0, 0}, 0, true},    {"a unit left", {-1, 0, 0}, 0, true},
      {"a unit up", {0, 1, 0}, 0, true},       {"a unit down", {0, -1, 0}, 0, true},
      {"turned 30 degrees", {}, 30, true},     {"a nudge right", {0.05f, 0, 0}, 0, false},
      {"a nudge up", {0, 0.05f, 0}, 0, false}, {"turned a degree", {}, 1, false},
  };
  const std::uint64_t before = Signature();
  EXPECT_EQ(Signature(), before) << "reading it changes nothing";
  bs::GameObject* barrier = bs::SceneManager::GetActiveScene().FindObject("Barrier Left");
  ASSERT_NE(barrier, nullptr);
  bs::Transform& t = barrier->transform();
  const bs::Vec3 at = t.position();
  const float turned = t.rotation();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    t.SetPosition(at + c.step);
    t.SetRotation(turned + c.turn);
    EXPECT_EQ(Signature() != before, c.another);
    t.SetPosition(at);
    t.SetRotation(turned);
    EXPECT_EQ(Signature(), before);
  }
}

}  // namespace
