// The round's rules on the Round alone: no scene, no managers, no clock.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "round/Round.h"

namespace {

using KX::Round;
using KX::RoundEnd;
using KX::RoundOutcome;

// One letter a step, as the managers report them: S a shot leaves (a bullet
// and a flight), E the flight ends, M it counts as a miss, K an enemy dies
// (in the flight while one flies), C the roster counts one out, W the roster
// completes the level, X an enemy bullet hits the hero.
void Play(Round& round, const std::string& steps) {
  // FAIL returns from the function it stands in, which is why Play returns void. An unknown letter
  // ends Play there, but the calling test carries on to its own checks.
  for (char step : steps) switch (step) {
      case 'S':
        round.BulletShot();
        round.FlightBegan();
        break;
      case 'E':
        round.FlightEnded();
        break;
      case 'M':
        round.Missed();
        break;
      case 'K':
        round.EnemyDied();
        // The death is reported before the flight gets the credit, and a flight gets it only while
        // one is in the air. In "SEK" the flight has ended by the K, so the enemy dies without any
        // flight counting a kill.
        if (round.flying() > 0) round.FlightKill();
        break;
      case 'C':
        round.CountOut();
        break;
      case 'W':
        round.Win();
        break;
      case 'X':
        round.Lose(RoundEnd::PlayerKilled);
        break;
      default:
        FAIL() << "no step '" << step << "'";
    }
}

TEST(RoundTest, WhatARoundComesToOnceNoShotFollows) {
  struct Case {
    const char* name;
    int bullets, enemies;
    const char* steps;
    RoundOutcome outcome;  // of OutcomeWithoutMoreShots
    int bulletsLeft, enemiesLeft, misses;
  };
  using enum RoundOutcome;
  // A name starting with dots continues the row above it. An enemy leaves enemiesLeft when it is
  // counted out, not when it dies: "SK" still leaves 1 and "SKEC" leaves 0. With 3 bullets and 2
  // enemies, "SKEC" leaves 2 bullets and 1 enemy, and the answer is Lost because the question
  // assumes none of those bullets is shot.
  const Case cases[] = {
      {"the last bullet misses", 1, 1, "SME", Lost, 0, 1, 1},
      {"the last enemy dies while the bullet flies", 1, 1, "SK", Playing, 0, 1, 0},
      {"... and is still dying when the bullet lands", 1, 1, "SKE", Playing, 0, 1, 0},
      {"... and is counted out", 1, 1, "SKEC", Won, 0, 0, 0},
      {"counted out while the bullet still flies", 1, 1, "SKC", Playing, 0, 0, 0},
      {"an enemy dying after the last bullet lands, one left", 1, 2, "SEK", Playing, 0, 2, 0},
      {"... counted out, one left", 1, 2, "SEKC", Lost, 0, 1, 0},
      {"... the last, killed by a prop after the bullet landed", 1, 1, "SEKC", Won, 0, 0, 0},
      {"two enemies in the last flight", 1, 2, "SKKEC", Playing, 0, 1, 0},
      {"... both counted out", 1, 2, "SKKECC", Won, 0, 0, 0},
      {"a late count-out after the win takes nothing below none", 1, 1, "SKECWC", Won, 0, 0, 0},
      {"bullets left and enemies too: a shot may still come", 3, 2, "SKEC", Lost, 2, 1, 0},
      {"shots past the budget cost nothing", 2, 1, "SMESMESME", Lost, 0, 1, 3},
      {"the hero is shot as the last enemy dies", 1, 1, "SKXEC", Lost, 0, 0, 0},
      {"the hero is shot after the win", 1, 1, "SKECWX", Won, 0, 0, 0},
      {"a level without enemies", 1, 0, "SE", Won, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Round round;
    round.SetBullets(c.bullets);
    round.CountIn(c.enemies);
    Play(round, c.steps);
    // Most rows have neither W nor X, so nothing has decided their round and the answer comes from
    // the counts alone. Where a step has decided it, that decision holds: "SKXEC" stays Lost
    // although the last enemy is counted out afterwards.
    EXPECT_EQ(round.OutcomeWithoutMoreShots(), c.outcome);
    EXPECT_EQ(round.bulletsLeft(), c.bulletsLeft);
    EXPECT_EQ(round.enemiesLeft(), c.enemiesLeft);
    EXPECT_EQ(round.misses(), c.misses);
  }
}

TEST(RoundTest, TheEnemiesAliveDyingAndDeadAndTheKillsOfEachFlight) {
  Round round;
  round.SetBullets(3);
  round.CountIn(3);
  // The three enemies move from alive to dying at a K and from dying to dead at a C, so the three
  // counts add up to 3 throughout. Here they stand at 1, 2 and 0, and after "ECS" at 1, 1 and 1.
  Play(round, "SKK");
  EXPECT_EQ(round.killsInFlight(), 2);
  EXPECT_EQ(round.enemiesAlive(), 1);
  EXPECT_EQ(round.enemiesDying(), 2);
  EXPECT_EQ(round.enemiesDead(), 0);
  Play(round, "ECS");
  EXPECT_EQ(round.killsInFlight(), 0) << "a new flight counts its own";
  EXPECT_EQ(round.enemiesAlive(), 1);
  EXPECT_EQ(round.enemiesDying(), 1);
  EXPECT_EQ(round.enemiesDead(), 1);
  EXPECT_TRUE(round.StillInPlay());
  Play(round, "EC");
  // Being in play is about things still moving, not about what is left: one enemy is alive and one
  // of the three bullets is unspent, yet with the flight over and both dying enemies counted out
  // the round is at rest.
  EXPECT_FALSE(round.StillInPlay());
  EXPECT_EQ(round.enemiesDead(), 2);
  round.CountIn(-4);  // a count below nothing is none
  EXPECT_EQ(round.enemiesLeft(), 0);
}

TEST(RoundTest, ARoundIsDecidedOnceAndSaysSo) {
  struct Case {
    const char* name;
    const char* steps;
    RoundOutcome outcome;
    RoundEnd why;
  };
  for (const Case& c : {Case{"won, then the hero is shot", "SKECWX", RoundOutcome::Won, RoundEnd::EveryEnemyDown},
                        Case{"the hero shot, then a late win", "SKXECW", RoundOutcome::Lost, RoundEnd::PlayerKilled},
                        Case{"won twice", "SKECWW", RoundOutcome::Won, RoundEnd::EveryEnemyDown}}) {
    SCOPED_TRACE(c.name);
    Round round;
    round.SetBullets(1);
    round.CountIn(1);
    std::vector<RoundOutcome> decided;
    round.decided.Subscribe([&](const KX::RoundDecided& e) { decided.push_back(e.outcome); });
    Play(round, c.steps);
    // Each row tries to decide the round twice. Exactly one event, carrying the first outcome,
    // shows that the second attempt raises nothing.
    EXPECT_THAT(decided, ::testing::ElementsAre(c.outcome));
    EXPECT_EQ(round.outcome(), c.outcome);
    EXPECT_EQ(round.why(), c.why);
  }
  Round round;
  // Win and Lose return whether this call decided the round. The second Lose is refused and its
  // reason dropped, so the text is still the one for the first reason.
  EXPECT_TRUE(round.Lose(RoundEnd::OutOfBullets));
  EXPECT_FALSE(round.Lose(RoundEnd::PlayerKilled));
  EXPECT_EQ(KX::RoundEndText(round.why()), "Out of bullets!");
  EXPECT_FALSE(round.Win());
}

TEST(RoundTest, TheCountRaisesEachChangeAndRunsOutOnce) {
  Round round;
  std::vector<int> shown;
  int outs = 0;
  const auto watch = round.bulletsChanged.Subscribe([&](const KX::BulletsChanged& e) { shown.push_back(e.left); });
  round.outOfBullets.Subscribe([&](const KX::OutOfBullets&) { ++outs; });
  round.SetBullets(2);
  round.SetBullets(-1);  // ignored
  // Three shots go out on a budget of two. The handler sees 2 from SetBullets, then 1 and 0. The
  // third shot changes no count, so it raises neither event again.
  Play(round, "SESESE");
  EXPECT_THAT(shown, ::testing::ElementsAre(2, 1, 0));
  EXPECT_EQ(outs, 1);
  round.bulletsChanged.Unsubscribe(watch);
  round.SetBullets(1);
  EXPECT_EQ(shown.size(), 3u);
  Play(round, "S");
  EXPECT_EQ(outs, 2) << "a count given back runs out again";
}

// A handler may leave or join while the round raises: the raise goes on
// with the list it began with.
TEST(RoundTest, AHandlerMayUnsubscribeItselfWhileRaised) {
  Round round;
  std::vector<int> calls;
  // Declared ahead of the handler, which captures it by reference: the id exists only once
  // Subscribe has returned, and the handler reads it later, during the raise.
  std::uint64_t first = 0;
  first = round.bulletsChanged.Subscribe([&](const KX::BulletsChanged&) {
    calls.push_back(1);
    round.bulletsChanged.Unsubscribe(first);
    round.bulletsChanged.Subscribe([&](const KX::BulletsChanged&) { calls.push_back(3); });
  });
  round.bulletsChanged.Subscribe([&](const KX::BulletsChanged&) { calls.push_back(2); });
  // The first raise calls 1 and 2. Handler 1 leaves and handler 3 joins during it, but 3 has to
  // wait for the next raise, which calls 2 and 3.
  round.SetBullets(1);
  round.SetBullets(2);
  EXPECT_THAT(calls, ::testing::ElementsAre(1, 2, 2, 3));
}

}  // namespace
