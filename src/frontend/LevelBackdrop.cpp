/*
 * Injection stores the level manager and Awake then asks it for the current level asset, so
 * injection has to come first for the picture to change. If the manager, level, picture or
 * renderer is missing, the sprite stays as it was.
 */
#include "frontend/LevelBackdrop.h"

#include "platform/inject/Container.h"
#include "platform/render/SpriteRenderer.h"
#include "round/LevelManager.h"

namespace KX {

void LevelBackdrop::Constructor(LevelManager* levelManager) { _levelManager = levelManager; }

void LevelBackdrop::Inject(bs::inject::Container& container) { container.Call(this, &LevelBackdrop::Constructor); }

void LevelBackdrop::Awake() {
  const Level* level = _levelManager ? _levelManager->CurrentLevelAsset() : nullptr;
  auto* display = GetComponent<bs::SpriteRenderer>();
  if (level && level->miscSettings.background && display) display->sprite = level->miscSettings.background;
}

}  // namespace KX
