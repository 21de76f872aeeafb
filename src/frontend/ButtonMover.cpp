/*
 * Runs an endless loop from each enable, in which every tween is followed by a wait of
 * moveDuration. At the defaults that wait of 0.6 s outlasts the 0.5 s scale tween.
 */
#include "frontend/ButtonMover.h"

#include "platform/tween/Tween.h"

namespace KX {

// Read before any tween runs, so the pulse shrinks back to the true size.
void ButtonMover::Awake() { originalScale = transform().localScale(); }

void ButtonMover::OnEnable() { StartRoutine(MoveAndHighlightButton()); }

bs::Routine ButtonMover::MoveAndHighlightButton() {
  co_await bs::Wait::Seconds(moveDuration);
  for (;;) {
    bs::Tween::Move(transform(), transform().position(), moveDuration).SetEase(bs::Ease::OutQuad);
    co_await bs::Wait::Seconds(moveDuration);
    bs::Tween::Scale(transform(), bs::Vec3{enlargementScale, 0}, scaleDuration).SetEase(bs::Ease::OutElastic);
    co_await bs::Wait::Seconds(moveDuration);
    bs::Tween::Scale(transform(), originalScale, scaleDuration).SetEase(bs::Ease::InElastic);
    co_await bs::Wait::Seconds(moveDuration);
  }
}

}  // namespace KX
