#pragma once

#include <string>

#include "platform/core/Component.h"

namespace KX {

// The single way the game reports play to analytics. The first manager
// created keeps the class-wide slot and lives across scene loads; later
// copies remove themselves.
class GameAnalyticsManager : public bs::Component {
 public:
  static GameAnalyticsManager* Instance() { return instance_.get(); }

  void Awake() override;
  void Start() override { LevelStart(); }
  void OnDestroy() override;

  void LevelStart();
  void LevelComplete(float stars, float accuracy);
  void LevelFail();
  void SendDesignEvent(const std::string& eventName);
  void SendDesignEvent(const std::string& eventName, float qty);

 private:
  static inline bs::Ref<GameAnalyticsManager> instance_;
};

}  // namespace KX
