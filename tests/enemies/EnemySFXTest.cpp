/*
 * Checks when an enemy's sounds play and which sound player they use, by counting the clips that
 * the silent backend records. Laughs are asked for directly, the cheer comes from an animation
 * event and the hit and death sounds follow from a death.
 */
#include <gmock/gmock.h>

#include "EnemyFixture.h"
#include "platform/core/Log.h"

namespace enemies_test {
namespace {

TEST_F(EnemyScene, ALaughIsIgnoredWhileOneIsPlaying) {
  auto e = AddEnemy("Enemy");
  Begin();
  e.sfx->PlayLaugh();
  // Still inside the 1 s clip; the later 0.2 s brings the time to 1.1 s.
  Run(0.9);
  e.sfx->PlayLaugh();
  EXPECT_EQ(PlayedCount("laugh"), 1);
  EXPECT_TRUE(e.sfx->_isLaughing);

  Run(0.2);  // the 1 s clip is over
  EXPECT_FALSE(e.sfx->_isLaughing);
  e.sfx->PlayLaugh();
  EXPECT_EQ(PlayedCount("laugh"), 2);
}

TEST_F(EnemyScene, ADeadEnemyDoesNotLaugh) {
  auto e = AddEnemy("Enemy");
  Begin();
  e.enemy->Die();
  e.sfx->PlayLaugh();
  EXPECT_EQ(PlayedCount("laugh"), 0);
  EXPECT_FALSE(e.sfx->_isLaughing);
}

TEST_F(EnemyScene, TheCheerPlaysFromAnAnimationEvent) {
  auto controller = std::make_shared<bs::AnimatorController>();
  bs::AnimatorState idle;
  idle.name = "Idle";
  idle.clip.length = 1;
  // Halfway through a 1 s state, so the 0.6 s run passes it once.
  idle.clip.events.push_back({0.5f, "PlayWoohoo", {}});
  controller->states.push_back(idle);
  auto e = AddEnemy("Enemy");
  e.animator->controller = controller;
  e.object->SetActive(false);  // enters its default state when enabled again
  e.object->SetActive(true);
  Begin();
  Run(0.6);
  EXPECT_EQ(PlayedCount("woohoo"), 1);
}

TEST_F(EnemyScene, ASoundPlayerSetInTheDataIsKeptAndAMissingOneMeansSilence) {
  auto e = AddEnemy("Enemy");
  auto& speaker = scene.CreateObject("Speaker");
  auto& other = speaker.AddComponent<bs::AudioSource>();
  other.playOnAwake = false;
  e.object->SetActive(false);
  // Set while the object is off, so that enabling it meets a player already chosen.
  e.sfx->_audioSource = &other;
  e.object->SetActive(true);
  EXPECT_EQ(e.sfx->_audioSource.get(), &other);

  auto mute = AddEnemy("Mute", {3, 0});
  mute.object->SetActive(false);
  mute.object->GetComponent<bs::AudioSource>()->SetEnabled(false);
  // AddEnemy gives each enemy a sound player, so it is destroyed and flushed at once, leaving none
  // to be found on enabling.
  scene.Destroy(*mute.object->GetComponent<bs::AudioSource>());
  scene.FlushDestroyed();
  mute.sfx->_audioSource = nullptr;
  bs::LogCapture log;
  mute.object->SetActive(true);
  EXPECT_TRUE(log.Contains(bs::LogLevel::Warning, "has no sound player"));
  Begin();
  mute.enemy->Die();  // plays nothing of its own, and does not fail
  EXPECT_EQ(PlayedCount("hit"), 0);
  EXPECT_EQ(PlayedCount("death"), 1);  // the other enemy's
}

}  // namespace
}  // namespace enemies_test
