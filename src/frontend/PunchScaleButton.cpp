#include "frontend/PunchScaleButton.h"

#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"  // Button.h needs it first

namespace KX {
namespace {
constexpr float kAutoInterval = 2;                  // seconds between auto punches
constexpr float kScaleTolerance = 9.99999944e-11f;  // squared distance that counts as equal
}  // namespace

void PunchScaleButton::Start() {
  button = GetComponent<bs::Button>();
  if (button) button->onClick.AddListener([this] { OnClick(); });
}

void PunchScaleButton::OnClick() {
  const bs::Vec3 d = transform().localScale() - bs::Vec3{1, 1, 1};
  if (d.x * d.x + d.y * d.y + d.z * d.z < kScaleTolerance) PunchScale();
}

// The punch works on this object's own placement, so the auto mode can start
// on the first enable, before the first frame has taken the button.
void PunchScaleButton::PunchScale() {
  bs::Tween::PunchScale(transform(), bs::Vec3{1, 1, 1} * _maxScale, _duration, 1, 1);
}

void PunchScaleButton::OnEnable() { StartRoutine(IEAutoMove()); }

bs::Routine PunchScaleButton::IEAutoMove() {
  if (!gameObject().activeInHierarchy() || !_autoMove) co_return;
  _maxScale = _autoMoveModeMaxScale;
  _duration = _autoMoveModeDuration;
  for (;;) {
    PunchScale();
    co_await bs::Wait::Seconds(kAutoInterval);
  }
}

void PunchScaleButton::OnDestroy() {
  if (button) button->onClick.RemoveAllListeners();
}

}  // namespace KX
