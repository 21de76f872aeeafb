#pragma once

namespace bs::content {

// Registers the engine's own components (physics, drawing, UI, sound) with
// the content loader, and makes map shapes into physics colliders. Runs once;
// later calls do nothing.
void RegisterEngineComponents();

void RegisterPhysicsComponents();
void RegisterRenderComponents();
void RegisterUiComponents();
void RegisterAudioComponents();

}  // namespace bs::content
