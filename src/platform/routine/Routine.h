#pragma once

#include <coroutine>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace bs {

class Component;

// A coroutine whose first parameter is a component. GCC deduces a member
// coroutine's implicit object as a reference type.
template <class T>
concept ComponentObject = std::is_convertible_v<std::add_pointer_t<std::remove_reference_t<T>>, Component*>;

// What a suspended routine waits for. Every wait lasts at least until the next
// frame, so a routine never resumes in the frame it suspended in.
struct WaitState {
  enum class Kind : std::uint8_t { Frame, Seconds, Until };
  Kind kind = Kind::Frame;
  std::int64_t notBeforeFrame = 0;
  double until = 0;                    // game time, for Seconds
  bool (*predicate)(void*) = nullptr;  // for Until
  void* context = nullptr;
};

// A timed routine: a coroutine started on a component with StartRoutine.
//   Routine IEDead() { co_await Wait::Seconds(1.5f); ... }
class Routine {
 public:
  struct promise_type {
    WaitState wait;
    // The component whose member coroutine this is. It may differ from the
    // component the routine is started on, and the routine ends when either dies.
    Component* self = nullptr;

    promise_type() = default;
    // A coroutine receives its implicit object first: a component's member
    // coroutine (or one that takes a component first) records it.
    template <ComponentObject Self, class... Args>
    explicit promise_type(Self& object, Args&...) : self(&object) {}

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size);
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

namespace detail {
void SuspendForFrame(WaitState& w);
void SuspendForSeconds(WaitState& w, float seconds);
}  // namespace detail

struct WaitFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { detail::SuspendForFrame(h.promise().wait); }
  void await_resume() const noexcept {}
};

struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { detail::SuspendForSeconds(h.promise().wait, seconds); }
  void await_resume() const noexcept {}
};

// Holds the condition inside the routine's own frame: no allocation per wait.
template <class Predicate>
struct WaitUntil {
  Predicate predicate;
  bool await_ready() const { return false; }
  void await_suspend(Routine::Handle h) {
    WaitState& w = h.promise().wait;
    detail::SuspendForFrame(w);
    w.kind = WaitState::Kind::Until;
    w.context = this;
    w.predicate = [](void* self) { return static_cast<bool>(static_cast<WaitUntil*>(self)->predicate()); };
  }
  void await_resume() const noexcept {}
};

namespace Wait {
inline WaitFrame NextFrame() { return {}; }
// Scaled game seconds.
inline WaitSeconds Seconds(float seconds) { return {seconds}; }
template <class Predicate>
WaitUntil<Predicate> Until(Predicate predicate) {
  return {std::move(predicate)};
}
}  // namespace Wait

}  // namespace bs
