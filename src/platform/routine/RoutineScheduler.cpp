#include "platform/routine/RoutineScheduler.h"

#include <algorithm>

#include "platform/core/Time.h"

namespace bs {

RoutineScheduler::~RoutineScheduler() {
  for (Entry& e : entries_)
    if (e.handle) e.handle.destroy();
}

RoutineId RoutineScheduler::Start(Component& owner, Routine routine) {
  Routine::Handle handle = routine.Release();
  if (!handle) return {};
  std::uint64_t id = nextId_++;
  Component* self = handle.promise().self;
  const bool borrowed = self && self != &owner;
  entries_.push_back({handle, &owner, borrowed ? self : nullptr, id, false, false});
  ++owner.routineCount_;
  if (borrowed) ++self->borrowedRoutineCount_;
  Resume(entries_.size() - 1);
  return {id};
}

void RoutineScheduler::Resume(std::size_t index) {
  entries_[index].running = true;
  Routine::Handle handle = entries_[index].handle;
  handle.resume();
  // The vector may have grown while the routine ran: look the entry up again.
  Entry& e = entries_[index];
  e.running = false;
  if (handle.done()) Kill(e);
  if (e.dead && e.handle) {
    e.handle.destroy();
    e.handle = {};
  }
}

void RoutineScheduler::Kill(Entry& e) {
  if (!e.dead) {
    e.dead = true;
    if (Component* owner = e.owner.get()) --owner->routineCount_;
    if (Component* self = e.self.get()) --self->borrowedRoutineCount_;
  }
  // A routine that stops itself (say, by deactivating its own object) is
  // destroyed once it has suspended, never while it runs.
  if (!e.running && e.handle) {
    e.handle.destroy();
    e.handle = {};
  }
}

void RoutineScheduler::Stop(RoutineId id) {
  for (Entry& e : entries_)
    if (e.id == id.value && !e.dead) {
      Kill(e);
      return;
    }
}

void RoutineScheduler::StopAll(Component& owner) {
  for (Entry& e : entries_) {
    if (owner.routineCount_ == 0) break;
    if (e.owner.Is(&owner) && !e.dead) Kill(e);
  }
}

void RoutineScheduler::StopBorrowed(Component& self) {
  for (Entry& e : entries_) {
    if (self.borrowedRoutineCount_ == 0) break;
    if (e.self.Is(&self) && !e.dead) Kill(e);
  }
}

void RoutineScheduler::Invoke(Component& owner, std::function<void()> call, float seconds) {
  calls_.push_back(
      {&owner, Time::GameTime() + static_cast<double>(seconds), Time::FrameCount() + 1, std::move(call), false});
}

void RoutineScheduler::CancelInvoke(Component& owner) {
  for (DelayedCall& c : calls_)
    if (c.owner.Is(&owner)) c.dead = true;
}

void RoutineScheduler::Tick() {
  if (ticking_) return;
  ticking_ = true;
  const double now = Time::GameTime();
  const std::int64_t frame = Time::FrameCount();
  for (std::size_t i = 0, n = entries_.size(); i < n; ++i) {
    Entry& e = entries_[i];
    if (e.dead) continue;
    const WaitState& w = e.handle.promise().wait;
    if (frame < w.notBeforeFrame) continue;
    if (w.kind == WaitState::Kind::Seconds && now < w.until) continue;
    // Checked only when due, as it costs a look-up: a component gone by a path
    // that did not stop its routines must not see its routine, nor its condition, run.
    if (!e.owner || (!e.self.empty() && !e.self)) {
      Kill(e);
      continue;
    }
    const bool ready = w.kind != WaitState::Kind::Until || w.predicate(w.context);
    // The condition may have stopped this routine.
    if (ready && !entries_[i].dead) Resume(i);
  }
  for (std::size_t i = 0, n = calls_.size(); i < n; ++i) {
    DelayedCall& c = calls_[i];
    if (c.dead || frame < c.notBeforeFrame || now < c.due) continue;
    c.dead = true;
    Component* owner = c.owner.get();
    if (!owner || owner->destroyed_) continue;
    auto call = std::move(c.call);
    call();
  }
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.dead && !e.handle; }),
                 entries_.end());
  calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const DelayedCall& c) { return c.dead; }), calls_.end());
  ticking_ = false;
}

std::size_t RoutineScheduler::liveRoutines() const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.dead; }));
}

}  // namespace bs
