#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/tween/Easing.h"
#include "platform/tween/TweenHandle.h"

namespace bs {

enum class TweenKind : std::uint8_t { Move, MoveLocal, Scale, PunchScale, Number, Text };

// One pooled tween. Engine side: game code holds TweenHandles.
struct TweenRecord {
  std::uint32_t generation = 1;  // moves on when the slot is freed
  bool live = false;
  bool started = false;  // past its delay, start value taken
  TweenKind kind = TweenKind::Move;

  bool hasTarget = false;
  Ref<Object> target;  // a GameObject for the placement kinds

  Vec3 from, to;        // for PunchScale, `to` is the punch
  float duration = 0;   // seconds per loop
  float delayLeft = 0;  // seconds
  float elapsed = 0;    // seconds into the current loop
  int loops = 1;        // -1: forever
  int loopsDone = 0;
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  bool unscaled = false;

  int vibrato = 10;      // punch swings
  float elasticity = 1;  // 0..1, how far a punch swings back

  std::function<void(float)> onNumber;
  std::function<void(std::string_view)> onText;
  std::string fromText, toText, shownText;
  int textLength = 0;  // typing steps of toText
  int textShown = 0;   // steps last shown; at 0 the label still shows fromText
  bool richText = true;

  std::function<void()> onComplete;
};

}  // namespace bs
