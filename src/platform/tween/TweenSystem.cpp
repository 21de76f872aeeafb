/*
 * Drives tweens from start to end. Advance picks the scaled or unscaled delta for a running tween,
 * and Step spends it on the delay and then on loops, until ApplyProgress sets an in-between value
 * or Finish ends the tween. Finish marks the slot dead; Compact later moves it from the running
 * list to the free list, where Acquire picks it up. The slot's generation moves on at each finish,
 * so Find turns old handles away. Setters and callbacks may call back into the system, hence the
 * index loops and repeated liveness checks.
 */
#include "platform/tween/TweenSystem.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/tween/TextTyping.h"

namespace bs {
namespace {

TweenSystem* current = nullptr;

// Float frame times (1/60 s) add up a little short; without slack a 0.2 s
// tween would need a thirteenth frame.
constexpr float kTimeSlack = 1e-5f;

Vec3 Lerp3(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

GameObject* PlacementTarget(TweenRecord& r) { return static_cast<GameObject*>(r.target.get()); }

}  // namespace

TweenSystem::TweenSystem() {
  if (current) {
    std::fprintf(stderr, "only one tween system may exist at a time\n");
    std::abort();
  }
  current = this;
  running_.reserve(64);
  free_.reserve(64);
}

TweenSystem::~TweenSystem() { current = nullptr; }

TweenSystem* TweenSystem::Current() { return current; }

void TweenSystem::AfterLateUpdate() { Advance(Time::DeltaTime(), Time::UnscaledDeltaTime()); }

// Takes the slot freed last, or grows the pool when none is free. The generation is carried over
// the reset: if it fell back to 1, a handle from the slot's first use would match the new tween.
TweenRecord& TweenSystem::Acquire(TweenHandle& handle) {
  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(records_.size());
    records_.emplace_back();
  }
  TweenRecord& r = records_[index];
  const std::uint32_t generation = r.generation;
  // Keep the text buffers' capacity for the slot's next text tween.
  std::string fromText = std::move(r.fromText), toText = std::move(r.toText), shown = std::move(r.shownText);
  r = TweenRecord{};
  r.generation = generation;
  r.fromText = std::move(fromText);
  r.toText = std::move(toText);
  r.shownText = std::move(shown);
  r.fromText.clear();
  r.toText.clear();
  r.shownText.clear();
  r.live = true;
  running_.push_back(index);
  handle = TweenHandle(index, generation);
  return r;
}

TweenRecord* TweenSystem::Find(const TweenHandle& handle) {
  // Generation 0 belongs to a default-made handle, which would otherwise point at slot 0.
  if (handle.generation() == 0 || handle.index() >= records_.size()) return nullptr;
  TweenRecord& r = records_[handle.index()];
  return r.live && r.generation == handle.generation() ? &r : nullptr;
}

void TweenSystem::Kill(const TweenHandle& handle, bool complete) {
  if (Find(handle)) Finish(handle.index(), complete);
}

int TweenSystem::KillTarget(const Object& target, bool complete) {
  int killed = 0;
  // Index loop: a completion callback may start tweens.
  for (std::size_t i = 0; i < running_.size(); ++i) {
    TweenRecord& r = records_[running_[i]];
    if (r.live && r.hasTarget && r.target.Is(&target)) {
      Finish(running_[i], complete);
      ++killed;
    }
  }
  // During Advance the running list is being walked by index, so dead entries stay in it until the
  // phase ends and Advance compacts it.
  if (!advancing_) Compact();
  return killed;
}

void TweenSystem::KillAll() {
  for (std::size_t i = 0; i < running_.size(); ++i)
    if (records_[running_[i]].live) Finish(running_[i], false);
  if (!advancing_) Compact();
}

// Filters the list in place and keeps start order. A slot becomes free as it leaves the list, so
// it cannot be handed out while an entry for it is still waiting here.
void TweenSystem::Compact() {
  std::size_t kept = 0;
  for (std::uint32_t index : running_) {
    if (records_[index].live)
      running_[kept++] = index;
    else
      free_.push_back(index);
  }
  running_.resize(kept);
}

int TweenSystem::runningCount() const {
  return static_cast<int>(
      std::count_if(running_.begin(), running_.end(), [this](std::uint32_t i) { return records_[i].live; }));
}

void TweenSystem::Advance(float scaledDelta, float unscaledDelta) {
  // Tweens started by callbacks during this phase wait for the next one.
  advancing_ = true;
  // The count is fixed up front, so tweens appended by callbacks lie beyond it. Those killed
  // earlier in the phase are still listed and are skipped by the live check.
  const std::size_t count = running_.size();
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t index = running_[i];
    if (!records_[index].live) continue;
    Step(index, records_[index].unscaled ? unscaledDelta : scaledDelta);
  }
  advancing_ = false;
  Compact();
}

void TweenSystem::Step(std::uint32_t index, float delta) {
  TweenRecord& r = records_[index];
  const std::uint32_t generation = r.generation;
  // Compares the generation too, since the slot may have ended and been given to another tween
  // while a setter ran.
  auto stillMine = [&] { return r.live && r.generation == generation; };

  // hasTarget tells an owner that has died from a tween that was given none; the latter runs on.
  if (r.hasTarget && !r.target) {
    Finish(index, false);
    return;
  }
  if (r.delayLeft > 0) {
    r.delayLeft -= delta;
    if (r.delayLeft > 0) return;
    // Time left over from the delay goes into the tween: with 0.1 s to wait and a 0.25 s frame,
    // the first step is 0.15 s long.
    delta = -r.delayLeft;
    r.delayLeft = 0;
  }
  if (!r.started) {
    Begin(r);
    r.started = true;
  }

  r.elapsed += delta;
  // A long frame may finish several loops; a zero-length loop finishes one.
  while (stillMine()) {
    if (r.duration > 0 && r.elapsed + kTimeSlack < r.duration) {
      ApplyProgress(r, r.elapsed / r.duration, r.loopsDone);
      return;
    }
    ++r.loopsDone;
    if (r.loops >= 0 && r.loopsDone >= r.loops) {
      Finish(index, true);
      return;
    }
    // An endless tween without length would spin here for good, so it shows one loop's end value
    // and waits for the next frame.
    if (r.duration <= 0) {
      ApplyProgress(r, 1, r.loopsDone - 1);
      return;
    }
    // The rest carries into the next loop: 0.5 s into a three-loop tween of 0.2 s counts two loops
    // and leaves 0.1 s, half of the third. The slack can end a loop a hair early, so the rest is
    // held at zero or above.
    r.elapsed = std::max(0.0f, r.elapsed - r.duration);
  }
}

void TweenSystem::Begin(TweenRecord& r) {
  GameObject* go = PlacementTarget(r);
  switch (r.kind) {
    case TweenKind::Move:
      r.from = go->transform().position();
      break;
    case TweenKind::MoveLocal:
      r.from = go->transform().localPosition();
      break;
    case TweenKind::Scale:
    case TweenKind::PunchScale:
      r.from = go->transform().localScale();
      break;
    case TweenKind::Number:
    case TweenKind::Text:
      break;
  }
}

void TweenSystem::ApplyProgress(TweenRecord& r, float progress, int loop) {
  // Mirrored before easing, so the way back retraces the same curve: a quarter into loop 1 shows
  // what loop 0 showed at three quarters.
  if (r.loopType == LoopType::Yoyo && loop % 2 == 1) progress = 1 - progress;
  const float e = Evaluate(r.ease, progress);
  switch (r.kind) {
    case TweenKind::Move:
      PlacementTarget(r)->transform().SetPosition(Lerp3(r.from, r.to, e));
      break;
    case TweenKind::MoveLocal:
      PlacementTarget(r)->transform().SetLocalPosition(Lerp3(r.from, r.to, e));
      break;
    case TweenKind::Scale:
      PlacementTarget(r)->transform().SetLocalScale(Lerp3(r.from, r.to, e));
      break;
    case TweenKind::PunchScale:
      PlacementTarget(r)->transform().SetLocalScale(r.from + r.to * PunchCurve(e, r.vibrato, r.elasticity));
      break;
    case TweenKind::Number:
      if (r.onNumber) r.onNumber(Lerp(r.from.x, r.to.x, e));
      break;
    case TweenKind::Text: {
      // Easing may overshoot 0..1, so the step is clamped. Fractions are cut off: 0.55 of 10 steps
      // shows 5.
      int shown = std::clamp(static_cast<int>(e * static_cast<float>(r.textLength)), 0, r.textLength);
      if (shown == r.textShown) break;
      r.textShown = shown;
      TypeText(r.fromText, r.toText, shown, r.richText, r.shownText);
      if (r.onText) r.onText(r.shownText);
      break;
    }
  }
}

void TweenSystem::ApplyEnd(TweenRecord& r) {
  // Assigned, not computed, so that the end value is exact.
  const bool backAtStart = r.loopType == LoopType::Yoyo && r.loops > 0 && r.loops % 2 == 0;
  const Vec3 end = backAtStart ? r.from : r.to;
  switch (r.kind) {
    case TweenKind::Move:
      PlacementTarget(r)->transform().SetPosition(end);
      break;
    case TweenKind::MoveLocal:
      PlacementTarget(r)->transform().SetLocalPosition(end);
      break;
    case TweenKind::Scale:
      PlacementTarget(r)->transform().SetLocalScale(end);
      break;
    case TweenKind::PunchScale:
      // For a punch `to` is an offset, so the resting scale is `from`.
      PlacementTarget(r)->transform().SetLocalScale(r.from);
      break;
    case TweenKind::Number:
      if (r.onNumber) r.onNumber(end.x);
      break;
    case TweenKind::Text:
      if (backAtStart) {
        if (r.onText) r.onText(r.fromText);
      } else {
        TypeText(r.fromText, r.toText, r.textLength, r.richText, r.shownText);
        if (r.onText) r.onText(r.shownText);
      }
      break;
  }
}

void TweenSystem::Finish(std::uint32_t index, bool complete) {
  TweenRecord& r = records_[index];
  // Not live from here on: a setter or callback that kills it again, or
  // kills everything, finds nothing to do.
  r.live = false;
  std::function<void()> done;
  if (complete && (!r.hasTarget || r.target)) {
    // Completed while still waiting: the start value has not been read yet, and a punch or an even
    // yoyo ends on it.
    if (!r.started) {
      Begin(r);
      r.started = true;
    }
    ApplyEnd(r);
    done = std::move(r.onComplete);
  }
  // The handle is dead before the callback runs. The slot itself is reused
  // only once it has left the running list (Compact).
  ++r.generation;
  // After wrapping round, 0 is skipped because it marks a handle with no tween.
  if (r.generation == 0) r.generation = 1;
  r.onComplete = nullptr;
  r.onNumber = nullptr;
  r.onText = nullptr;
  if (done) done();
}

}  // namespace bs
