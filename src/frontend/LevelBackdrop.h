#pragma once

#include "platform/core/Component.h"

namespace bs::inject {
class Container;
}

namespace KX {

class LevelManager;

// Gives its background sprite the running level's own picture when the
// level's asset names one, so that runs of levels can share a setting while
// every level scene includes the same level base. Sits before the
// BackgroundScaler, which then fits whatever picture it shows.
class LevelBackdrop : public bs::Component {
 public:
  void Constructor(LevelManager* levelManager);
  void Inject(bs::inject::Container& container) override;
  void Awake() override;

 private:
  LevelManager* _levelManager = nullptr;
};

}  // namespace KX
