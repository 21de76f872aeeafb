#pragma once

#include <cstdint>
#include <functional>

#include "platform/tween/Easing.h"

namespace bs {

enum class LoopType { Restart, Yoyo };

// A running tween, by pool slot and generation: once the tween is over (or
// killed, or its target gone) the handle reads as inactive and its setters do
// nothing. Setters chain: Tween::Scale(t, big, 0.5f).SetEase(Ease::OutElastic).
class TweenHandle {
 public:
  TweenHandle() = default;
  TweenHandle(std::uint32_t index, std::uint32_t generation) : index_(index), generation_(generation) {}

  bool IsActive() const;
  // Stops the tween where it is, or with `complete` jumps to its end value
  // and runs its completion callback.
  void Kill(bool complete = false) const;

  const TweenHandle& SetEase(Ease ease) const;
  // Seconds before the tween starts; its start value is read then.
  const TweenHandle& SetDelay(float seconds) const;
  // Plays `loops` times in all (-1: until killed); Yoyo plays every second
  // loop backwards.
  const TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart) const;
  // Runs on unscaled time, so it moves while the game is paused.
  const TweenHandle& SetUnscaledTime(bool unscaled = true) const;
  // Runs once when the last loop ends; not when killed (unless completed)
  // nor when the target dies.
  const TweenHandle& OnComplete(std::function<void()> done) const;

  std::uint32_t index() const { return index_; }
  std::uint32_t generation() const { return generation_; }

 private:
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;  // 0: no tween
};

}  // namespace bs
