// The round's rules across its managers: roster, stars, coins, HUD, round
// controller and menu, on a small level scene built in code.
#include <gmock/gmock.h>

#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

#include "enemies/EnemyBase.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/tween/TweenSystem.h"
#include "player/PlayerBase.h"
#include "player/PlayerBullet.h"
#include "props/BarrelSFX.h"
#include "props/SimpleBarrel.h"
#include "replay/ReplayReport.h"
#include "round/LevelProgress.h"
#include "round/RoundFixture.h"
#include "shared/IPulse.h"

using ::testing::ElementsAre;

namespace {

using test::RoundFixture;

TEST_F(RoundFixture, ThreeDeathsInOneFrameCountOutOnceEachWithOneCompletion) {
  enemies = 3;
  AddLevelScene("Level 1");
  Open("Level 1");
  auto& roster = Find<KX::EnemyManager>();
  EXPECT_EQ(roster._currentLevelEnemyQuantity(), 3);
  int completions = 0;
  auto id = KX::LevelManager::OnLevelCompleted.Subscribe(std::function<void()>([&] { ++completions; }));
  for (int i = 0; i < 3; ++i) roster.CheckAllEnemiesDefeated();
  EXPECT_EQ(roster._currentLevelEnemyQuantity(), 3);  // each count-out waits one frame
  engine.RunFrame(1 / 60.f);
  EXPECT_EQ(roster._currentLevelEnemyQuantity(), 0);
  EXPECT_EQ(completions, 1);
  KX::LevelManager::OnLevelCompleted.Unsubscribe(id);
}

TEST(StarRatingTest, AccuracyAndStarsInSinglePrecision) {
  // missed is a float like the result, since the rating is worked out in single precision. The
  // expected accuracies are whole numbers, which is why an exact comparison is sound.
  struct Case {
    int budget;
    float missed;
    float accuracy;
    int stars;
  };
  // Accuracy is the unmissed share in percent, rounded up: 1 of 3 missed leaves 66.67, hence 67.
  // With 4 of 10 the float lands just above 60 and becomes 61, which lifts the rating to three
  // stars. The star limits lie between 60 and 61 and between 30 and 31. More misses than budget,
  // or a budget of zero, give 0 and still one star.
  const Case cases[] = {{10, 0, 100, 3}, {10, 3, 70, 3}, {10, 4, 61, 3}, {10, 6, 40, 2}, {10, 7, 31, 2},
                        {10, 8, 20, 1},  {20, 8, 61, 3}, {20, 9, 55, 2}, {3, 1, 67, 3},  {3, 2, 34, 2},
                        {10, 12, 0, 1},  {0, 0, 0, 1},   {22, 9, 60, 2}, {17, 12, 30, 1}};  // the boundaries themselves
  for (const Case& c : cases) {
    float accuracy = KX::StarManager::Accuracy(c.budget, c.missed);
    EXPECT_EQ(accuracy, c.accuracy) << c.budget << " " << c.missed;
    EXPECT_EQ(KX::StarManager::StarsFor(accuracy), c.stars) << c.budget << " " << c.missed;
  }
}

TEST_F(RoundFixture, AWinIsRatedReportedAndShownInStars) {
  Open("Level 2");
  for (int i = 0; i < 6; ++i) KX::PlayerBullet::onBulletMissed.Raise();  // budget 10: accuracy 40
  auto& misses = *Hud()._missesTxt;
  Find<KX::LevelManager>().LevelComplete();
  EXPECT_EQ(misses.text, "6 misses");
  // The earned stars pop in one by one once the panel is open.
  auto& stars = Hud()._star;
  EXPECT_FALSE(stars[0]->activeSelf());
  Seconds(0.52);
  EXPECT_TRUE(stars[0]->activeSelf());
  EXPECT_FALSE(stars[1]->activeSelf());
  Seconds(0.35);
  EXPECT_TRUE(stars[1]->activeSelf());
  Seconds(1.0);
  EXPECT_FALSE(stars[2]->activeSelf());
  EXPECT_EQ(stars[2]->GetComponent<bs::Image>()->color, (bs::Color{0, 0, 0, 1}));
  EXPECT_EQ(stars[0]->transform().localScale(), (bs::Vec3{1, 1, 1})) << "each settles at its own size";
  EXPECT_THAT(AnalyticsIds(), ElementsAre("Level 2", "Level 2", "Stars:Level 2:2", "Accuracy:Level 2:40"));
}

TEST_F(RoundFixture, CoinsForKillsADoubleKillAndARewardedVideo) {
  bs::SecurePrefs::SetInt("Coin", 100);
  Open("Level 1");
  Seconds(1.1);  // past the HUD's delayed set-up
  auto& coins = Find<KX::CoinManager>();
  for (int i = 0; i < 3; ++i) coins.AddCoinDuringLevel(2);
  KX::PlayerBullet::onDoubleKill.Raise();
  // Three kills at 2 coins make 6, and the double kill adds 4.
  EXPECT_EQ(coins._currentLevelCoin, 10);
  // During play the label shows the stored balance; the round's 10 coins join it only with the
  // win.
  EXPECT_EQ(Hud()._totalCoinWinPanelTxt->text, "100");
  Find<KX::LevelManager>().LevelComplete();
  EXPECT_EQ(bs::SecurePrefs::GetInt("Coin"), 110);
  EXPECT_EQ(Hud()._gainedCoinsTxt->text, "10");
  Seconds(1.0);
  EXPECT_EQ(Hud()._totalCoinWinPanelTxt->text, "100");  // the balance label waits for the flight
  Seconds(2.5);
  EXPECT_EQ(Hud()._totalCoinWinPanelTxt->text, "110");

  Find<KX::GameManager>().GiveUserReward();
  // The video pays twice the round's coins on top of the win: 110 + 2 * 10 = 130. The gained label
  // keeps showing the round's own 10.
  EXPECT_EQ(bs::SecurePrefs::GetInt("Coin"), 130);
  EXPECT_EQ(Hud()._gainedCoinsTxt->text, "10");
  test::SavesFolder::Restart();
  EXPECT_EQ(bs::SecurePrefs::GetInt("Coin"), 130);  // saved at once
}

TEST_F(RoundFixture, EachCoinOfTheFlightLeavesTheScreenOnceItHasLandedAndNonePileUp) {
  bs::CodeTemplate coin{
      "Coin", [](bs::Scene& s, bs::Transform* parent) -> bs::GameObject& { return s.CreateObject("Coin", parent); }};
  // A local system that the engine, a fixture member, would outlive. It therefore has to be
  // removed again before the test ends.
  bs::TweenSystem tweens;  // the coins fly
  engine.AddSystem(tweens);
  Open("Level 1");
  auto& flight = Find<KX::CoinRewardUI>();
  flight.coinTemplate = &coin;
  flight._coinQty = 3;
  flight.moveDuration = 0.2f;
  const bs::Vec3 start = flight.startPoint->transform().position();
  flight.endPoint->transform().SetPosition({3, 4, 0});
  auto& scene = bs::SceneManager::GetActiveScene();
  // Counts by name and leaves out destroyed objects. With shownOnly false it includes inactive
  // coins kept for reuse, which is how a pile-up would show.
  auto coins = [&](bool shownOnly) {
    int n = 0;
    for (const auto& o : scene.objects())
      n += o->name() == "Coin" && !o->isDestroyed() && (!shownOnly || o->activeSelf());
    return n;
  };
  // The second round checks reuse: the coin that landed at the end point must set off from the
  // start again, and the total must stay at one.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    flight.MoveCoinsAnimation();
    const bs::GameObject* flying = scene.FindObject("Coin", true);
    ASSERT_NE(flying, nullptr);
    EXPECT_EQ(flying->transform().position(), start) << "each flight sets off from the start point";
    std::vector<int> shown, made;
    // Each of the three coins flies for 0.2 seconds and the samples are 0.21 apart, so they fall
    // at about 0, 0.21, 0.42 and 0.63. The first three catch one coin each, and the last comes
    // after the final landing.
    for (int i = 0; i < 4; ++i) {
      shown.push_back(coins(true));
      made.push_back(coins(false));
      Seconds(0.21);
    }
    // One coin in the air at a time, none left showing once landed, and no
    // coin left behind for each one flown.
    EXPECT_THAT(shown, ElementsAre(1, 1, 1, 0));
    EXPECT_THAT(made, ::testing::Each(1));
  }
  // Two flights at once (a rewarded video's on top of the win's) each fly
  // their own coin, and keep them for later flights.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    flight.MoveCoinsAnimation();
    Seconds(0.1);
    // Started 0.1 seconds into a 0.2 second flight, while the first coin is still in the air, so
    // it cannot borrow that one and needs a second.
    flight.MoveCoinsAnimation();
    EXPECT_EQ(coins(true), 2);
    // Three coins at 0.2 seconds take 0.6, so both flights are over within this second. In the
    // next round the total is still 2, so both coins were used again.
    Seconds(1.0);
    EXPECT_EQ(coins(true), 0);
    EXPECT_EQ(coins(false), 2);
  }
  engine.RemoveSystem(tweens);
}

TEST_F(RoundFixture, CoinSumsStopAtTheLimitAndNeverGoBelowNothing) {
  constexpr int kMax = std::numeric_limits<int>::max();
  // The win adds the round's coins and the video then adds twice as many. From -50 with 10 coins
  // the sum is -40, which is raised to 0, and the video makes it 20. From kMax - 30 the win gives
  // kMax - 20 and the video lands exactly on the limit.
  struct Case {
    int balance, roundCoins, afterWin, afterVideo;
  };
  // A forged store may hold any balance; the sums never wrap.
  for (Case c : {Case{kMax - 3, 10, kMax, kMax}, Case{kMax, 2, kMax, kMax}, Case{-50, 10, 0, 20},
                 Case{kMax - 30, 10, kMax - 20, kMax}, Case{5, kMax, kMax, kMax}}) {
    SCOPED_TRACE(testing::Message() << "balance " << c.balance << " round " << c.roundCoins);
    bs::SecurePrefs::SetInt("Coin", c.balance);
    // Opening the level again for each case gives a new CoinManager, so coins from the case before
    // are not counted in.
    Open("Level 1");
    auto& coins = Find<KX::CoinManager>();
    coins.AddCoinDuringLevel(c.roundCoins);
    Find<KX::LevelManager>().LevelComplete();
    EXPECT_EQ(bs::SecurePrefs::GetInt("Coin"), c.afterWin);
    Find<KX::GameManager>().GiveUserReward();
    EXPECT_EQ(bs::SecurePrefs::GetInt("Coin"), c.afterVideo);
  }
  // Both operands at the limit: a plain int sum would overflow, which is undefined in C++.
  EXPECT_EQ(KX::CoinManager::SaturatingAdd(kMax, kMax), kMax);
}

TEST_F(RoundFixture, TheHudCountsDownFromTheBudgetAndStartsTheGameOver) {
  // Index 1 is "Level 2", as the assets are stored from zero.
  assets[1].playerSettings.bulletQuantity = 3;
  AddLevelScene("Level 2");
  Open("Level 2");
  // Both labels are right from the first frame, before the delayed set-up.
  EXPECT_EQ(Hud()._leveNumberInGameTXT->text, "Level 2");
  EXPECT_EQ(Hud()._bulletTxt->text, "X 3");
  // Before the delayed set-up: counted when it comes, or the round would never end.
  KX::PlayerBullet::OnBulletShot.Raise();
  // The counter stays 0 until the delayed set-up, though the label already shows the budget. The
  // early shot is remembered and taken off then: 3 - 1 = 2.
  EXPECT_EQ(Hud().bulletUICounter(), 0);
  Seconds(1.0);
  EXPECT_EQ(Hud().bulletUICounter(), 2);
  EXPECT_EQ(Hud()._bulletTxt->text, "X 2");
  EXPECT_EQ(Hud()._leveNumberInGameTXT->text, "Level 2");
  std::vector<std::string> labels;
  for (int i = 0; i < 2; ++i) {
    KX::PlayerBullet::OnBulletShot.Raise();
    labels.push_back(Hud()._bulletTxt->text);
  }
  EXPECT_THAT(labels, ElementsAre("X 1", "X 0"));
  // Shooting is switched off as soon as the last bullet is counted, well before the panel appears.
  EXPECT_FALSE(Find<KX::PlayerInput>()._canShoot);
  KX::PlayerBullet::OnBulletShot.Raise();  // at 0: ignored
  EXPECT_EQ(Hud()._bulletTxt->text, "X 0");
  // The two waits bracket a delay of three seconds: nothing at 2.9, the panel by 3.1.
  Seconds(2.9);
  EXPECT_FALSE(Hud()._gameOverPanel->activeSelf());
  Seconds(0.2);
  EXPECT_TRUE(Hud()._gameOverPanel->activeSelf());
  EXPECT_TRUE(Find<KX::GameManager>()._gameOver());
  EXPECT_EQ(AnalyticsIds().back(), "Level 2");  // the failure reported
}

TEST_F(RoundFixture, EveryBulletShotBeforeTheHudsSetUpStillEndsTheRound) {
  assets[1].playerSettings.bulletQuantity = 2;
  AddLevelScene("Level 2");
  Open("Level 2");
  KX::PlayerBullet::OnBulletShot.Raise();
  KX::PlayerBullet::OnBulletShot.Raise();
  // Both shots of a budget of 2 came before the set-up, so the count reaches 0 inside the set-up
  // itself. No later shot will come to start the game over, so the set-up has to do it.
  Seconds(1.0);
  EXPECT_EQ(Hud()._bulletTxt->text, "X 0");
  EXPECT_FALSE(Find<KX::PlayerInput>()._canShoot);
  Seconds(3.1);
  EXPECT_TRUE(Hud()._gameOverPanel->activeSelf());
}

TEST_F(RoundFixture, TheLastShotKillingTheLastEnemyIsNoLoss) {
  enemies = 1;
  AddLevelScene("Level 1");
  Open("Level 1");
  Seconds(1.0);
  auto& hud = Hud();
  int completions = 0;
  auto id = KX::LevelManager::OnLevelCompleted.Subscribe(std::function<void()>([&] { ++completions; }));
  Find<KX::CoinManager>().AddCoinDuringLevel(2);
  hud.StartRoutine(Find<KX::GameManager>().IEGameOver());
  Find<KX::EnemyManager>().CheckAllEnemiesDefeated();
  Seconds(3.5);  // the game-over wait ends after the count-out and checks the roster once more
  EXPECT_FALSE(hud._gameOverPanel->activeSelf());
  EXPECT_TRUE(hud._winPanel->activeSelf());
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(bs::SecurePrefs::GetInt("Coin"), 2);                        // the round's coins credited once
  EXPECT_EQ(Find<KX::EnemyManager>()._currentLevelEnemyQuantity(), 0);  // counted out once, not below nothing
  KX::LevelManager::OnLevelCompleted.Unsubscribe(id);
}

// The rule itself is held on the Round alone; here the round controller's
// wait is seen to ask it, with a real flight.
TEST_F(RoundFixture, TheRoundIsDecidedOnlyOnceNoBulletFliesAndNoEnemyIsDying) {
  enemies = 2;
  AddLevelScene("Level 1");
  Open("Level 1");
  Seconds(1.0);
  auto& hud = Hud();
  auto& scene = bs::SceneManager::GetActiveScene();
  auto& bullet = scene.CreateObject("Bullet");
  bullet.SetActive(false);
  bullet.AddComponent<KX::PlayerBullet>();
  scene.container().InjectObject(bullet);
  bullet.SetActive(true);  // its flight begins
  hud.StartRoutine(Find<KX::GameManager>().IEGameOver());

  Seconds(3.5);  // past the wait, the bullet still flying
  EXPECT_FALSE(hud._gameOverPanel->activeSelf());
  KX::EnemyBase::enemyDead.Raise();  // it kills one enemy...
  bullet.SetActive(false);           // ...and ends
  Seconds(0.5);
  EXPECT_FALSE(hud._gameOverPanel->activeSelf()) << "an enemy still dying holds the outcome";
  Find<KX::EnemyManager>().CheckAllEnemiesDefeated();  // its count-out; one enemy remains
  Seconds(0.1);
  EXPECT_TRUE(hud._gameOverPanel->activeSelf());
  EXPECT_TRUE(Find<KX::GameManager>()._gameOver());

  // A lost round stays lost: a later count-out of the last enemy does not win it.
  Find<KX::EnemyManager>().CheckAllEnemiesDefeated();
  Seconds(0.5);
  EXPECT_FALSE(hud._winPanel->activeSelf());
  EXPECT_FALSE(Find<KX::LevelManager>().completed());
}

// The report reads the round, as the solver's probe and the HUD do: decided
// at the win's count-out or the hero's death, not when a panel opens later.
TEST_F(RoundFixture, TheReportSaysTheOutcomeFromTheMomentTheRoundIsDecided) {
  struct Case {
    const char* name;
    std::function<void(RoundFixture&)> decide;
    const char* result;
  };
  const Case cases[] = {
      {"nothing yet", [](RoundFixture&) {}, "playing"},
      {"the last count-out", [](RoundFixture& f) { f.Find<KX::LevelManager>().LevelComplete(); }, "won"},
      {"the hero shot", [](RoundFixture&) { KX::PlayerBase::onPlayerKilled.Raise(); }, "lost"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open("Level 1");
    c.decide(*this);
    std::vector<std::string> results;
    for (double wait : {0.0, 2.0}) {  // at once, and once the panels are open
      Seconds(wait);
      nlohmann::ordered_json report;
      KX::AddReplayReport(report);
      results.push_back(report["result"]);
    }
    EXPECT_THAT(results, ElementsAre(c.result, c.result));
  }
}

// A prop set moving by the last shot may still kill: the outcome waits for
// it to rest, but never longer than 10 s after the last shot.
TEST_F(RoundFixture, AKillingPropStillMovingHoldsTheOutcomeUpTo10SecondsAfterTheLastShot) {
  struct Case {
    const char* tag;
    double killAt;  // seconds after the last shot; negative for no kill
    bool lost;
    double decidedBy;
    bool hung = false;  // still on its rope: it swings where it always has
  };
  for (const Case c : {Case{"Barrel", 4.5, false, 5.0}, Case{"TNT", 7.0, false, 7.5}, Case{"Barrel", -1, true, 10.1},
                       Case{"Untagged", -1, true, 3.1}, Case{"Hung Barrel", -1, true, 3.1, true}}) {
    SCOPED_TRACE(std::string(c.tag) + " " + std::to_string(c.killAt));
    bs::PhysicsSystem physics;
    enemies = 1;
    AddLevelScene("Level 1");
    Open("Level 1");
    Seconds(1.0);
    auto& hud = Hud();
    // Falling with nothing below: awake for as long as the test runs.
    auto& prop = bs::SceneManager::GetActiveScene().CreateObject("Prop");
    prop.SetTag(c.tag);
    prop.AddComponent<bs::Rigidbody2D>();
    if (c.hung) prop.AddComponent<bs::HingeJoint2D>();
    hud.StartRoutine(Find<KX::GameManager>().IEGameOver());
    if (c.killAt > 0) {
      Seconds(c.killAt);
      EXPECT_FALSE(hud._gameOverPanel->activeSelf());
      KX::EnemyBase::enemyDead.Raise();
      Find<KX::EnemyManager>().CheckAllEnemiesDefeated();
      Seconds(c.decidedBy - c.killAt);
    } else {
      Seconds(c.decidedBy - 0.2);
      EXPECT_FALSE(hud._gameOverPanel->activeSelf());
      Seconds(0.2);
    }
    EXPECT_EQ(hud._gameOverPanel->activeSelf(), c.lost);
    EXPECT_EQ(Find<KX::LevelManager>().completed(), !c.lost);
  }
}

TEST_F(RoundFixture, PlayedCounterThroughLostRoundsAndRestarts) {
  Open("Level 1");
  std::vector<int> counters;
  bs::LogCapture log;
  for (int i = 0; i < 5; ++i) {
    Find<KX::GameManager>().CheckForAds();
    counters.push_back(bs::PlainPrefs::GetInt("PlayedCounter"));
  }
  // 0, 1, 2 count up; at 3 the app-open ad is tried instead (none is loaded).
  EXPECT_THAT(counters, ElementsAre(1, 2, 3, 3, 3));
  EXPECT_EQ(log.Count(bs::LogLevel::Error), 0);

  Find<KX::GameManager>().ResetScene();
  EXPECT_EQ(bs::PlainPrefs::GetInt("PlayedCounter"), 4);
  engine.RunFrame(1 / 60.f);
  Find<KX::GameManager>().CheckForAds();  // 4: the interstitial is tried too
  EXPECT_TRUE(log.Contains(bs::LogLevel::Error, "Interstitial ad is not ready yet."));
  EXPECT_EQ(bs::PlainPrefs::GetInt("PlayedCounter"), 4);
  EXPECT_THAT(AnalyticsIds(), ::testing::Contains("Level 1 Restarted"));

  // A stored count at the largest stays there: one more would overflow.
  bs::PlainPrefs::SetInt("PlayedCounter", std::numeric_limits<int>::max());
  Find<KX::GameManager>().ResetScene();
  EXPECT_EQ(bs::PlainPrefs::GetInt("PlayedCounter"), std::numeric_limits<int>::max());
}

// Stands in for a button's pulse.
struct PulseDouble : bs::Component, KX::IPulse {
  void StartPulsing() override { SetEnabled(true); }
};

TEST_F(RoundFixture, RetriesCarryTheFailCountAcrossReloadsAndTheThirdSwitchesOnThePulse) {
  decorate = [](bs::Scene&, KX::UIManager& ui) { ui._skipButton->AddComponent<PulseDouble>().SetEnabled(false); };
  AddLevelScene("Level 2");
  Open("Level 2");
  std::vector<bool> pulsing;
  for (int i = 0; i < 3; ++i) {
    Find<KX::GameManager>().ResetFailedScene();
    engine.RunFrame(1 / 60.f);  // the reload
    engine.RunFrame(1 / 60.f);
    pulsing.push_back(Hud()._skipButton->GetComponent<PulseDouble>()->enabled());
  }
  EXPECT_THAT(pulsing, ElementsAre(false, false, true));
  std::vector<std::string> events;
  for (auto& id : AnalyticsIds())
    if (id.find("Failed") != std::string::npos) events.push_back(id);
  EXPECT_THAT(events, ElementsAre("Level 2 Failed 1", "Level 2 Failed 2", "Level 2 Failed 0"));
}

// A barrel let down from its rope that comes to rest without smashing on an
// enemy has wasted what the level hung it there for: the restart button
// pulses, once. A barrel still on its rope, or one that smashed, does not.
TEST_F(RoundFixture, ABarrelDroppedToRestWithoutAKillMakesTheRestartButtonPulse) {
  struct Case {
    const char* name;
    bool cut, smashed, pulses;
  };
  for (const Case c : {Case{"dropped and wasted", true, false, true}, Case{"still hung", false, false, false},
                       Case{"dropped onto an enemy", true, true, false}}) {
    SCOPED_TRACE(c.name);
    bs::PhysicsSystem physics;
    decorate = [&](bs::Scene& s, KX::UIManager& ui) {
      ui._restartButton = &s.CreateObject("Restart Button");
      ui._restartButton->AddComponent<PulseDouble>().SetEnabled(false);
      auto& o = s.CreateObject("Barrel");
      o.SetActive(false);
      auto& body = o.AddComponent<bs::Rigidbody2D>();
      o.AddComponent<bs::CircleCollider2D>();
      o.AddComponent<bs::AudioSource>();
      o.AddComponent<KX::BarrelSFX>();
      o.AddComponent<bs::HingeJoint2D>().SetEnabled(!c.cut);
      o.AddComponent<KX::SimpleBarrel>();
      o.SetActive(true);
      body.SetBodyType(bs::RigidbodyType2D::Static);  // come to rest on a sticky wall
    };
    AddLevelScene("Level 1");
    Open("Level 1");
    if (c.smashed) {
      auto& enemy = *bs::SceneManager::GetActiveScene().FindObject("Enemy 0");
      enemy.SetTag("Muzzi Yellow");
      bs::Collision2D hit;
      hit.gameObject = &enemy;
      bs::SceneManager::GetActiveScene().FindObject("Barrel")->GetComponent<KX::SimpleBarrel>()->OnCollisionEnter2D(
          hit);
    }
    Seconds(1.2);
    EXPECT_EQ(Find<KX::GameManager>().restartSuggested(), c.pulses);
    EXPECT_EQ(Hud()._restartButton->GetComponent<PulseDouble>()->enabled(), c.pulses);
  }
  decorate = nullptr;
}

TEST_F(RoundFixture, AWinRaisesTheHighestLevelAndTheBestStarsButNeverLowersThem) {
  // The first case wins level 1 without a miss: the highest level goes from 1 to 2, the best from
  // 0 to 3 and the saved index to 2. The second wins it with six misses, and its two stars leave
  // the earlier three alone. The last wins level 3, which has no successor, so highest level and
  // index both stay at 3.
  struct Case {
    int highestBefore, bestBefore, level, misses;
    int highestAfter, bestAfter, savedIndexAfter;
  };
  // Budget 10: no miss is three stars, six misses two, nine one.
  for (Case c : {Case{1, 0, 1, 0, 2, 3, 2}, Case{3, 3, 1, 6, 3, 3, 2}, Case{3, 1, 1, 0, 3, 3, 2},
                 Case{2, 0, 2, 9, 3, 1, 3}, Case{3, 2, 3, 0, 3, 3, 3}}) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " highest " << c.highestBefore);
    // Drops the values held in memory and then the files, so that nothing from the previous case
    // reaches this one by either way.
    bs::PlainPrefs::Restart();
    std::filesystem::remove_all(dataDir);
    bs::PlainPrefs::SetInt(KX::LevelProgress::kHighestKey, c.highestBefore);
    KX::LevelProgress::RecordStars(c.level, c.bestBefore);
    Open("Level " + std::to_string(c.level));
    Seconds(0.1);
    for (int i = 0; i < c.misses; ++i) KX::PlayerBullet::onBulletMissed.Raise();
    Find<KX::LevelManager>().LevelComplete();
    Seconds(0.4);
    bs::PlainPrefs::Restart();  // what reached the disk
    EXPECT_EQ(KX::LevelProgress::HighestLevelReached(), c.highestAfter);
    EXPECT_EQ(KX::LevelProgress::BestStars(c.level), c.bestAfter);
    EXPECT_EQ(bs::PlainPrefs::GetInt("CurrentLevelIndex"), c.savedIndexAfter);
  }
}

// A kill between the two stores' writes of a win, played back by putting the
// plain store as it was before the win: the next start has all of the
// round's outcome, never the coins without the stars or the other way round.
TEST_F(RoundFixture, AWinCutShortBetweenTheStoresIsFinishedAtTheNextStart) {
  bs::SecurePrefs::SetInt("Coin", 5);
  bs::SecurePrefs::Save();
  bs::PlainPrefs::Save();
  Open("Level 1");
  Seconds(0.1);
  std::ifstream before(dataDir / bs::PlainPrefs::kFileName);
  const std::string plainBefore{std::istreambuf_iterator<char>(before), std::istreambuf_iterator<char>()};
  Find<KX::CoinManager>().AddCoinDuringLevel(7);
  Find<KX::LevelManager>().LevelComplete();
  std::ofstream(dataDir / bs::PlainPrefs::kFileName, std::ios::trunc) << plainBefore;

  bs::LogCapture log;
  test::SavesFolder::Restart();
  EXPECT_EQ(bs::SecurePrefs::GetInt("Coin"), 12);
  EXPECT_EQ(KX::LevelProgress::HighestLevelReached(), 2);
  EXPECT_EQ(KX::LevelProgress::BestStars(1), 3);
  EXPECT_TRUE(log.Contains(bs::LogLevel::Warning, "stopped before it reached this store"));
}

TEST_F(RoundFixture, AStoreFromBeforeTheHighestLevelTakesItFromTheSavedIndexBeforeTheSceneRewritesIt) {
  // Only the index is stored, with no highest level. Saving and restarting makes the level read it
  // from disk.
  bs::PlainPrefs::SetInt("CurrentLevelIndex", 3);
  bs::PlainPrefs::Save();
  bs::PlainPrefs::Restart();
  Open("Level 1");
  Seconds(1.1);  // the HUD and the menu have re-derived the index by now
  EXPECT_EQ(bs::PlainPrefs::GetInt("CurrentLevelIndex"), 1);
  // By now the index says 1, so the 3 can only have been taken over before the scene rewrote it.
  EXPECT_EQ(KX::LevelProgress::HighestLevelReached(), 3);
}

TEST_F(RoundFixture, AfterTheLastLevelNextShowsTheEndingAndLoadsNothing) {
  Open("Level 3");
  Find<KX::LevelManager>().LevelComplete();
  Seconds(0.4);
  auto& hud = Hud();
  ASSERT_TRUE(hud._winPanel->activeSelf());
  EXPECT_THAT(hud._leveNumberCompleteTXT->text, ::testing::StartsWith("Congrats!"));
  bs::LogCapture log;
  // Level 3 is the last of the three scenes, so there is nothing to load; the ending panel takes
  // the win panel's place in the same scene.
  Find<KX::GameManager>().NextScene();
  Seconds(0.2);
  EXPECT_EQ(bs::SceneManager::GetActiveScene().name(), "Level 3");
  EXPECT_TRUE(hud._endingPanel->activeSelf());
  EXPECT_FALSE(hud._winPanel->activeSelf());
  EXPECT_FALSE(log.Contains("Scene loaded successfully"));
  EXPECT_EQ(log.Count(bs::LogLevel::Error), 0);
}

TEST_F(RoundFixture, SkipAsksForAVideoOnceThenShowsTheNoAdsPanel) {
  Open("Level 1");
  auto& round = Find<KX::GameManager>();
  round.SkipScene();
  // The trailing space is part of the id, and both checks compare the whole string.
  EXPECT_THAT(AnalyticsIds(), ::testing::Contains("Level 1 Skipped "));
  // Hidden again so that the check below depends on the second request alone, whatever the first
  // one did to the panel.
  Hud()._nAvailableAds->SetActive(false);
  round.SkipScene();
  EXPECT_TRUE(Hud()._nAvailableAds->activeSelf());
  auto ids = AnalyticsIds();
  EXPECT_EQ(std::count(ids.begin(), ids.end(), "Level 1 Skipped "), 1);
}

TEST_F(RoundFixture, TheDoubleKillEffectShowsHalfASecondLaterAndGoesAfterPlaying) {
  bs::CodeTemplate effect{"Double Kill", [](bs::Scene& s, bs::Transform* parent) -> bs::GameObject& {
                            return s.CreateObject("Double Kill", parent);
                          }};
  Open("Level 1");
  Find<KX::GameManager>()._doubleKill = &effect;
  auto& scene = bs::SceneManager::GetActiveScene();
  KX::PlayerBullet::onDoubleKill.Raise();
  Seconds(0.45);
  EXPECT_EQ(scene.FindObject("Double Kill"), nullptr);
  Seconds(0.1);
  bs::GameObject* shown = scene.FindObject("Double Kill");
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->transform().position(), (bs::Vec3{0, 0, 0}));  // no bullet in flight
  Seconds(3.1);
  EXPECT_EQ(scene.FindObject("Double Kill"), nullptr);

  // Where the bonus is earned: at the bullet, kept inside the view.
  auto& bullet = scene.CreateObject("Bullet");
  bullet.AddComponent<KX::PlayerBullet>();
  for (auto [flying, expected] : {std::pair{bs::Vec3{1.5f, 3, 0}, bs::Vec3{1.5f, 3, 0}},
                                  std::pair{bs::Vec3{9, -12, 0}, bs::Vec3{1.9f, -7.5f, 0}}}) {
    bullet.transform().SetPosition(flying);
    KX::PlayerBullet::onDoubleKill.Raise();
    Seconds(0.55);
    shown = scene.FindObject("Double Kill");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->transform().position(), expected);
    Seconds(3.1);
  }
}

TEST_F(RoundFixture, QuittingTheGameSendsTheQuitEvent) {
  Open("Level 2");
  engine.Quit();
  // Read after the engine has quit, so the event must be recorded during the quit itself, as the
  // last one.
  EXPECT_EQ(AnalyticsIds().back(), "Level 2 OnQuit");
}

TEST_F(RoundFixture, NextSceneLoadsTheFollowingLevelAsynchronously) {
  Open("Level 1");
  bs::LogCapture log;
  Find<KX::GameManager>().NextScene();
  // The load spans several frames, with activation held back until it is almost complete; eight
  // frames are enough for both. The scene number in the log counts from 0, so 1 is "Level 2".
  for (int i = 0; i < 8; ++i) engine.RunFrame(1 / 60.f);
  EXPECT_EQ(bs::SceneManager::GetActiveScene().name(), "Level 2");
  EXPECT_TRUE(log.Contains("Starting async load for scene: 1"));
  EXPECT_TRUE(log.Contains("Scene loading almost complete. Allowing activation now."));
}

}  // namespace
