/*
 * Supplies the parts of a routine that need the clock, the log or the frame allocator; the wait
 * functions only record when a routine is due, and the scheduler reads that record.
 */
#include "platform/routine/Routine.h"

#include <exception>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/routine/FrameAllocator.h"

namespace bs {

void Routine::promise_type::unhandled_exception() {
  // A failing routine ends; the game goes on.
  try {
    // Rethrown only to learn its type. Swallowing it lets the coroutine reach its final suspend
    // point, where the scheduler sees it as done.
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("routine stopped by an error: ") + e.what());
  } catch (...) {
    Log::Error("routine stopped by an unknown error");
  }
}

void* Routine::promise_type::operator new(std::size_t size) { return FrameAllocator::Allocate(size); }
void Routine::promise_type::operator delete(void* block, std::size_t size) { FrameAllocator::Free(block, size); }

namespace detail {

void SuspendForFrame(WaitState& w) {
  w.kind = WaitState::Kind::Frame;
  w.notBeforeFrame = Time::FrameCount() + 1;
  w.predicate = nullptr;
  w.context = nullptr;
}

void SuspendForSeconds(WaitState& w, float seconds) {
  // Must come first, as it resets kind; it also makes a zero-second wait last until the next
  // frame.
  SuspendForFrame(w);
  w.kind = WaitState::Kind::Seconds;
  w.until = Time::GameTime() + static_cast<double>(seconds);
}

}  // namespace detail
}  // namespace bs
