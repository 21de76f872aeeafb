#pragma once

#include "platform/core/Component.h"
#include "platform/routine/Routine.h"
#include "shared/IPulse.h"

namespace bs {
class Button;
}

namespace KX {

// Punches a button's scale out and lets it spring back when clicked, and in
// auto mode every 2 seconds while shown. Needs the button's resting scale to
// be (1, 1, 1): a click during a punch is ignored.
class PunchScaleButton : public bs::Component, public IPulse {
 public:
  float _maxScale = 0.12f;             // strength of the punch, 0.01..1
  float _duration = 0.1f;              // seconds, 0.01..1
  bool _autoMove = false;              // punch on its own every 2 s
  float _autoMoveModeMaxScale = 0.3f;  // strength in auto mode
  float _autoMoveModeDuration = 0.4f;  // seconds, in auto mode

  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;
  // Pulsing is the component being enabled.
  void StartPulsing() override { SetEnabled(true); }

 private:
  void PunchScale();
  void OnClick();
  bs::Routine IEAutoMove();

  bs::Button* button = nullptr;
};

}  // namespace KX
