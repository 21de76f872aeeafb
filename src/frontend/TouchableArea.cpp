/*
 * Marks its area as touched, then hands the press on.
 */
#include "frontend/TouchableArea.h"

namespace KX {

void TouchableArea::OnPointerDown(bs::Vec2 screenPosition) {
  // The flag is set before the base handler runs, so anything that handler triggers already sees
  // the touch.
  touched = true;
  bs::PointerDownReceiver::OnPointerDown(screenPosition);
}

}  // namespace KX
