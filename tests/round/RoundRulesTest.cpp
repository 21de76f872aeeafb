// The round's rules across its managers: roster, stars, coins, HUD, round
// controller and menu, on a small level scene built in code.
#include <gmock/gmock.h>

#include "enemies/EnemyBase.h"
#include "platform/core/Log.h"
#include "player/PlayerBullet.h"
#include "round/RoundFixture.h"

using ::testing::ElementsAre;

namespace {

using test::RoundFixture;

TEST_F(RoundFixture, ThreeDeathsInOneFrameCountOutOnceEachWithOneCompletion) {
  enemies = 3;
  AddLevelScene("Level 1");
  Open("Level 1");
  auto& roster = Find<KX::EnemyManager>();
  EXPECT_EQ(roster._currentLevelEnemyQuantity, 3);
  int completions = 0;
  auto id = KX::LevelManager::OnLevelCompleted.Subscribe(std::function<void()>([&] { ++completions; }));
  for (int i = 0; i < 3; ++i) roster.CheckAllEnemiesDefeated();
  EXPECT_EQ(roster._currentLevelEnemyQuantity, 3);  // each count-out waits one frame
  engine.RunFrame(1 / 60.f);
  EXPECT_EQ(roster._currentLevelEnemyQuantity, 0);
  EXPECT_EQ(completions, 1);
  KX::LevelManager::OnLevelCompleted.Unsubscribe(id);
}

TEST(StarRatingTest, AccuracyAndStarsInSinglePrecision) {
  struct Case {
    int budget;
    float missed;
    float accuracy;
    int stars;
  };
  const Case cases[] = {{10, 0, 100, 3}, {10, 3, 70, 3}, {10, 4, 61, 3}, {10, 6, 40, 2}, {10, 7, 31, 2},
                        {10, 8, 20, 1},  {20, 8, 61, 3}, {20, 9, 55, 2}, {3, 1, 67, 3},  {3, 2, 34, 2},
                        {10, 12, 0, 1},  {0, 0, 0, 1}};
  for (const Case& c : cases) {
    float accuracy = KX::StarManager::Accuracy(c.budget, c.missed);
    EXPECT_EQ(accuracy, c.accuracy) << c.budget << " " << c.missed;
    EXPECT_EQ(KX::StarManager::StarsFor(accuracy), c.stars) << c.budget << " " << c.missed;
  }
}

TEST_F(RoundFixture, AWinIsRatedReportedAndShownInStars) {
  Open("Level 2");
  for (int i = 0; i < 6; ++i) KX::PlayerBullet::onBulletMissed.Raise();  // budget 10: accuracy 40
  Find<KX::LevelManager>().LevelComplete();
  auto& stars = Hud()._star;
  EXPECT_TRUE(stars[0]->activeSelf());
  EXPECT_TRUE(stars[1]->activeSelf());
  EXPECT_FALSE(stars[2]->activeSelf());
  EXPECT_EQ(stars[2]->GetComponent<bs::Image>()->color, (bs::Color{0, 0, 0, 1}));
  EXPECT_THAT(AnalyticsIds(), ElementsAre("Level 2", "Level 2", "Stars:Level 2:2", "Accuracy:Level 2:40"));
}

TEST_F(RoundFixture, CoinsForKillsADoubleKillAndARewardedVideo) {
  bs::SecurePrefs::SetInt("Coin", 100);
  Open("Level 1");
  Seconds(1.1);  // past the HUD's delayed set-up
  auto& coins = Find<KX::CoinManager>();
  for (int i = 0; i < 3; ++i) coins.AddCoinDuringLevel(2);
  KX::PlayerBullet::onDoubleKill.Raise();
  EXPECT_EQ(coins._currentLevelCoin, 10);
  EXPECT_EQ(Hud()._totalCoinWinPanelTxt->text, "100");
  Find<KX::LevelManager>().LevelComplete();
  EXPECT_EQ(bs::SecurePrefs::GetInt("Coin"), 110);
  EXPECT_EQ(Hud()._gainedCoinsTxt->text, "10");
  Seconds(1.0);
  EXPECT_EQ(Hud()._totalCoinWinPanelTxt->text, "100");  // the balance label waits for the flight
  Seconds(2.5);
  EXPECT_EQ(Hud()._totalCoinWinPanelTxt->text, "110");

  Find<KX::GameManager>().GiveUserReward();
  EXPECT_EQ(bs::SecurePrefs::GetInt("Coin"), 130);
  EXPECT_EQ(Hud()._gainedCoinsTxt->text, "10");
  bs::SecurePrefs::Restart();
  bs::SecurePrefs::Setup("0123456789abcdefghijkl", "0123456789abcdefghi");
  EXPECT_EQ(bs::SecurePrefs::GetInt("Coin"), 130);  // saved at once
}

TEST_F(RoundFixture, TheHudCountsDownFromTheBudgetAndStartsTheGameOver) {
  assets[0].playerSettings.bulletQuantity = 3;
  AddLevelScene("Level 1");
  Open("Level 1");
  KX::PlayerBullet::OnBulletShot.Raise();  // before the delayed set-up: not counted
  EXPECT_EQ(Hud().bulletUICounter(), 0);
  Seconds(1.0);
  EXPECT_EQ(Hud().bulletUICounter(), 3);
  EXPECT_EQ(Hud()._leveNumberInGameTXT->text, "Level 1");
  std::vector<std::string> labels;
  for (int i = 0; i < 3; ++i) {
    KX::PlayerBullet::OnBulletShot.Raise();
    labels.push_back(Hud()._bulletTxt->text);
  }
  EXPECT_THAT(labels, ElementsAre("X 2", "X 1", "X 0"));
  EXPECT_FALSE(Find<KX::PlayerInput>()._canShoot);
  KX::PlayerBullet::OnBulletShot.Raise();  // at 0: ignored
  EXPECT_EQ(Hud()._bulletTxt->text, "X 0");
  Seconds(2.9);
  EXPECT_FALSE(Hud()._gameOverPanel->activeSelf());
  Seconds(0.2);
  EXPECT_TRUE(Hud()._gameOverPanel->activeSelf());
  EXPECT_TRUE(Find<KX::GameManager>()._gameOver());
  EXPECT_EQ(AnalyticsIds().back(), "Level 1");  // the failure reported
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
  EXPECT_EQ(bs::SecurePrefs::GetInt("Coin"), 2);  // the round's coins credited once
  KX::LevelManager::OnLevelCompleted.Unsubscribe(id);
}

TEST_F(RoundFixture, TheRoundIsDecidedOnlyOnceNoBulletFliesAndNoEnemyIsDying) {
  enemies = 2;
  AddLevelScene("Level 1");
  Open("Level 1");
  Seconds(1.0);
  auto& hud = Hud();
  auto& pool = Find<KX::ObjectPooling>();
  auto& bullet = bs::SceneManager::GetActiveScene().CreateObject("Bullet");
  bullet.SetTag("Player Bullet");
  pool.pools.push_back({nullptr, {&bullet}});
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
}

TEST_F(RoundFixture, RetriesCarryTheFailCountAcrossReloads) {
  Open("Level 2");
  std::vector<std::string> events;
  for (int i = 0; i < 3; ++i) {
    Find<KX::GameManager>().ResetFailedScene();
    engine.RunFrame(1 / 60.f);  // the reload
    engine.RunFrame(1 / 60.f);
  }
  for (auto& id : AnalyticsIds())
    if (id.find("Failed") != std::string::npos) events.push_back(id);
  EXPECT_THAT(events, ElementsAre("Level 2 Failed 1", "Level 2 Failed 2", "Level 2 Failed 0"));
}

TEST_F(RoundFixture, SkipAsksForAVideoOnceThenShowsTheNoAdsPanel) {
  Open("Level 1");
  auto& round = Find<KX::GameManager>();
  round.SkipScene();
  EXPECT_THAT(AnalyticsIds(), ::testing::Contains("Level 1 Skipped "));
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
  EXPECT_EQ(shown->transform().position(), (bs::Vec3{0, 0, 0}));
  Seconds(3.1);
  EXPECT_EQ(scene.FindObject("Double Kill"), nullptr);
}

TEST_F(RoundFixture, QuittingTheGameSendsTheQuitEvent) {
  Open("Level 2");
  engine.Quit();
  EXPECT_EQ(AnalyticsIds().back(), "Level 2 OnQuit");
}

TEST_F(RoundFixture, NextSceneLoadsTheFollowingLevelAsynchronously) {
  Open("Level 1");
  bs::LogCapture log;
  Find<KX::GameManager>().NextScene();
  for (int i = 0; i < 8; ++i) engine.RunFrame(1 / 60.f);
  EXPECT_EQ(bs::SceneManager::GetActiveScene().name(), "Level 2");
  EXPECT_TRUE(log.Contains("Starting async load for scene: 1"));
  EXPECT_TRUE(log.Contains("Scene loading almost complete. Allowing activation now."));
}

}  // namespace
