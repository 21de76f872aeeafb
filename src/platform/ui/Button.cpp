/*
 * Passes clicks on to the handlers while the button can be used, and refreshes its graphic's tint
 * from the current state on LateUpdate.
 */
#include "platform/ui/Button.h"

#include "platform/ui/Graphic.h"

namespace bs {

Graphic* Button::targetGraphic() const {
  if (Graphic* g = target_.get()) return g;
  return GetComponent<Graphic>();
}

void Button::Click() {
  if (interactable && isActiveAndEnabled()) onClick.Invoke();
}

void Button::LateUpdate() {
  if (Graphic* g = targetGraphic()) g->SetTint(!interactable ? disabledColor : pressed_ ? pressedColor : normalColor);
}

// Forgetting the press here keeps the button from coming back pressed.
void Button::OnDisable() {
  pressed_ = false;
  if (Graphic* g = targetGraphic()) g->SetTint(normalColor);
}

}  // namespace bs
