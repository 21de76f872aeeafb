#pragma once

namespace KX {

// Registers this folder's components (each source's KX_PROP_REGISTRATION
// block, gathered by the folder's CMake) with the content loader; the
// composition root calls it once.
void RegisterPropComponents();

}  // namespace KX
