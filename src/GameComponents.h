#pragma once

namespace KX {

// Registers every game component with the content loader, so that scenes,
// templates and maps can name them. Runs once; later calls do nothing.
void RegisterGameComponents();

// Each folder declares its own in its *Components.h; the props' registration
// still takes its declaration from here.
void RegisterPropComponents();

}  // namespace KX
