/*
 * Forwards a handle's calls to the tween record behind it. Live looks the record up anew for
 * IsActive and the setters, so no record pointer is kept between calls; Kill leaves the lookup to
 * the system. On a stale handle a setter changes nothing but still returns the handle, so chains
 * go on.
 */
#include "platform/tween/TweenHandle.h"

#include <utility>

#include "platform/tween/TweenSystem.h"

namespace bs {
namespace {
TweenRecord* Live(const TweenHandle& h) {
  TweenSystem* system = TweenSystem::Current();
  return system ? system->Find(h) : nullptr;
}
}  // namespace

bool TweenHandle::IsActive() const { return Live(*this) != nullptr; }

void TweenHandle::Kill(bool complete) const {
  if (TweenSystem* system = TweenSystem::Current()) system->Kill(*this, complete);
}

const TweenHandle& TweenHandle::SetEase(Ease ease) const {
  if (TweenRecord* r = Live(*this)) r->ease = ease;
  return *this;
}

const TweenHandle& TweenHandle::SetDelay(float seconds) const {
  // The start value is taken once the delay is over, so a delay set after that is ignored.
  if (TweenRecord* r = Live(*this); r && !r->started) r->delayLeft = seconds;
  return *this;
}

const TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) const {
  if (TweenRecord* r = Live(*this)) {
    // Zero loops count as one, and a negative number means endless: -5 is stored as -1.
    r->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    r->loopType = type;
  }
  return *this;
}

const TweenHandle& TweenHandle::SetUnscaledTime(bool unscaled) const {
  if (TweenRecord* r = Live(*this)) r->unscaled = unscaled;
  return *this;
}

const TweenHandle& TweenHandle::OnComplete(std::function<void()> done) const {
  if (TweenRecord* r = Live(*this)) r->onComplete = std::move(done);
  return *this;
}

}  // namespace bs
