#pragma once

namespace KX {

// Registers this folder's components with the content loader; the
// composition root calls it once.
void RegisterFrontendComponents();

}  // namespace KX
