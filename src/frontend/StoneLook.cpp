#include "frontend/StoneLook.h"

#include <algorithm>

#include "platform/prefs/SecurePrefs.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "shared/SaveKeys.h"

namespace KX {

int StoneLook::LookIndex(int purchaseCount, int lookCount) {
  if (lookCount <= 0) return -1;
  return std::clamp(purchaseCount - 1, 0, lookCount - 1);
}

// Read on every shot (the pool reuses the stone), so a purchase shows on the next one.
void StoneLook::OnEnable() {
  const int index = LookIndex(bs::SecurePrefs::GetInt(SaveKeys::PurchaseCount("1")), static_cast<int>(looks.size()));
  if (index < 0) return;
  const StoneLookEntry& look = looks[static_cast<std::size_t>(index)];
  if (auto* display = GetComponent<bs::SpriteRenderer>(); display && look.sprite) display->sprite = look.sprite;
  if (auto* trail = GetComponent<bs::TrailRenderer>()) {
    trail->startColor = look.trailStart;
    trail->endColor = look.trailEnd;
  }
}

}  // namespace KX
