#pragma once

namespace KX {

// Registers every game component with the content loader, so that scenes,
// templates and maps can name them. Runs once; later calls do nothing.
void RegisterGameComponents();

}  // namespace KX
