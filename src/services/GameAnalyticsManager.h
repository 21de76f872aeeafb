#pragma once

#include <string>

#include "platform/core/Component.h"
#include "shared/IAnalytics.h"

namespace bs::inject {
class Container;
}

namespace KX {

// The single way the game reports play to analytics. The first manager
// created keeps the class-wide slot and lives across scene loads; later
// copies remove themselves.
class GameAnalyticsManager : public bs::Component, public IAnalytics {
 public:
  // The class-wide slot is how the one manager outlives scene loads. Only the
  // scenes' compositions read it, to bind the kept manager; everyone else
  // has it injected.
  static GameAnalyticsManager* Instance() { return instance_.get(); }

  // Binds IAnalytics in a scene's composition to the manager kept across
  // loads, or, before there is one, to the scene's own (which then keeps the slot).
  static void Bind(bs::inject::Container& container);

  void Awake() override;
  void Start() override { LevelStart(); }
  void OnDestroy() override;

  void LevelStart();
  void LevelComplete(float stars, float accuracy) override;
  void LevelFail() override;
  void SendDesignEvent(const std::string& eventName) override;
  void SendDesignEvent(const std::string& eventName, float qty);

 private:
  static inline bs::Ref<GameAnalyticsManager> instance_;
};

}  // namespace KX
