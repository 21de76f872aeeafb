#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/tween/TweenHandle.h"
#include "platform/tween/TweenRecord.h"

namespace bs {

// Runs every tween once per frame, after LateUpdate. Records are pooled: a
// new tween reuses a finished slot, and running tweens allocate nothing per
// frame. A tween whose target is gone ends silently. One system exists at a
// time; Tween's builders reach it through Current().
class TweenSystem final : public EngineSystem {
 public:
  TweenSystem();
  ~TweenSystem() override;
  TweenSystem(const TweenSystem&) = delete;
  TweenSystem& operator=(const TweenSystem&) = delete;

  static TweenSystem* Current();

  void AfterLateUpdate() override;
  // One tween phase with explicit frame times.
  void Advance(float scaledDelta, float unscaledDelta);

  // A fresh live record and its handle; the caller fills it in.
  TweenRecord& Acquire(TweenHandle& handle);
  // The live record of a handle, or null.
  TweenRecord* Find(const TweenHandle& handle);
  void Kill(const TweenHandle& handle, bool complete);
  int KillTarget(const Object& target, bool complete);
  void KillAll();
  int runningCount() const;

 private:
  void Step(std::uint32_t index, float delta);
  void ApplyProgress(TweenRecord& r, float progress, int loop);
  void ApplyEnd(TweenRecord& r);
  void Begin(TweenRecord& r);
  // Frees the slot; with `complete` the record's end value and callback run first.
  void Finish(std::uint32_t index, bool complete);
  // Drops finished tweens from the running list and frees their slots.
  void Compact();

  std::deque<TweenRecord> records_;  // a deque: callbacks may add tweens while a record is in use
  std::vector<std::uint32_t> free_;
  std::vector<std::uint32_t> running_;  // in start order; may hold finished ones until Compact
  bool advancing_ = false;
};

}  // namespace bs
