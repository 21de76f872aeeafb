/*
 * Sends level progress and design events to the analytics provider, naming the level events after
 * the active scene. Awake lets one manager claim instance_ and survive scene loads, while a later
 * one destroys its own object. Bind reads the same slot, so scenes composed after the claim get
 * the kept manager.
 */
#include "services/GameAnalyticsManager.h"

#include "platform/core/Format.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/inject/Container.h"
#include "platform/services/Analytics.h"

namespace KX {
namespace {
std::string ActiveSceneName() { return bs::SceneManager::GetActiveScene().name(); }
}  // namespace

void GameAnalyticsManager::Bind(bs::inject::Container& container) {
  if (GameAnalyticsManager* kept = instance_.get())
    container.Bind<IAnalytics>().FromInstance(kept);
  else
    container.Bind<IAnalytics>().FromScene();
}

void GameAnalyticsManager::Awake() {
  bs::Analytics::Provider().Initialize();
  // A duplicate returns before the assignment below, so it never replaces the kept manager.
  if (GameAnalyticsManager* existing = instance_.get(); existing && existing != this) {
    gameObject().scene().Destroy(gameObject());
    return;
  }
  instance_ = this;
  bs::SceneManager::DontDestroyOnLoad(gameObject());
}

void GameAnalyticsManager::OnDestroy() {
  // Only the holder clears the slot: a duplicate being destroyed must not make Bind lose the kept
  // manager.
  if (instance_.Is(this)) instance_ = nullptr;
}

void GameAnalyticsManager::LevelStart() {
  bs::Analytics::Provider().Progression(bs::ProgressionStatus::Start, ActiveSceneName());
}

void GameAnalyticsManager::LevelComplete(float stars, float accuracy) {
  const std::string scene = ActiveSceneName();
  auto& provider = bs::Analytics::Provider();
  provider.Progression(bs::ProgressionStatus::Complete, scene);
  // The figure travels inside the event id, after the scene name, and the separate quantity stays
  // empty.
  provider.Design("Stars:" + scene + ":" + bs::FormatFloat(stars), std::nullopt);
  provider.Design("Accuracy:" + scene + ":" + bs::FormatFloat(accuracy), std::nullopt);
}

void GameAnalyticsManager::LevelFail() {
  bs::Analytics::Provider().Progression(bs::ProgressionStatus::Fail, ActiveSceneName());
}

void GameAnalyticsManager::SendDesignEvent(const std::string& eventName) {
  bs::Analytics::Provider().Design(eventName, std::nullopt);
}

void GameAnalyticsManager::SendDesignEvent(const std::string& eventName, float qty) {
  bs::Analytics::Provider().Design(eventName, qty);
}

}  // namespace KX
