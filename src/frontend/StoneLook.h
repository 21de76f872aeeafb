#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace bs {
class Sprite;
}

namespace KX {

// One look of the player's stone: its sprite and the colours of its trail.
struct StoneLookEntry {
  const bs::Sprite* sprite = nullptr;
  bs::Color trailStart = bs::Color::White();
  bs::Color trailEnd{1, 1, 1, 0};
};

// Dresses the player's stone by the shop rank of item 1: the first look
// up to rank 1, then one finer look for each rank that shows a pip.
class StoneLook : public bs::Component {
 public:
  std::vector<StoneLookEntry> looks;  // from the plain stone up

  void OnEnable() override;
  // The look for a purchase count: 0 and 1 the first, then one per rank.
  static int LookIndex(int purchaseCount, int lookCount);
};

}  // namespace KX
