#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/routine/Routine.h"

namespace bs {

// Runs every started routine once per frame, after Update, in the order they
// were started, and the components' delayed calls.
class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  RoutineId Start(Component& owner, Routine routine);
  void Stop(RoutineId id);
  void StopAll(Component& owner);
  // Ends the routines of `self`'s member coroutines that other components own.
  void StopBorrowed(Component& self);
  void Invoke(Component& owner, std::function<void()> call, float seconds);
  void CancelInvoke(Component& owner);

  void Tick();
  std::size_t liveRoutines() const;

 private:
  // Both components are held by handle: a routine never resumes for one that is gone.
  struct Entry {
    Routine::Handle handle;
    Ref<Component> owner;
    Ref<Component> self;  // whose member coroutine it is, when that is not the owner
    std::uint64_t id;
    bool running;
    bool dead;
  };
  struct DelayedCall {
    Ref<Component> owner;
    double due;
    std::int64_t notBeforeFrame;
    std::function<void()> call;
    bool dead;
  };

  void Resume(std::size_t index);
  void Kill(Entry& entry);

  std::vector<Entry> entries_;
  std::vector<DelayedCall> calls_;
  std::uint64_t nextId_ = 1;
  bool ticking_ = false;
};

}  // namespace bs
