#pragma once

#include "platform/core/Component.h"

namespace KX {

// The drawn aim line; it shows only while its object is active.
class AimingLine : public bs::Component {};

}  // namespace KX
