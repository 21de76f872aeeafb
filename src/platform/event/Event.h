#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/event/EventMonitor.h"

namespace bs {

// A class-wide broadcast event with no or one argument, declared as a static
// member of the class that raises it:
//   static inline Event<> onBulletMissed{"onBulletMissed"};
//   onBulletMissed.Subscribe<&EnemyBase::OnMissed>(this);   // in OnEnable
//   onBulletMissed.Unsubscribe<&EnemyBase::OnMissed>(this); // in OnDisable
// Handlers run synchronously in subscription order. A raise works on the list
// as it stood when the raise began: handlers added meanwhile wait for the next
// raise, handlers removed meanwhile are still called this once. A handler may
// raise its own event again. A component (or scene object) is held by handle:
// one destroyed without unsubscribing is skipped, reported once, and dropped.
template <class... Args>
class Event {
  static_assert(sizeof...(Args) <= 1, "broadcast events carry at most one argument");

 public:
  explicit constexpr Event(const char* name) : name_(name) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  const char* name() const { return name_; }

  template <auto Method, class T>
  void Subscribe(T* target) {
    Add(target, &Thunk<Method, T>, nullptr, Held(target));
  }
  template <auto Method, class T>
  void Unsubscribe(T* target) {
    Remove(target, &Thunk<Method, T>, Held(target));
  }
  // For handlers that are not member functions; keep the returned id to unsubscribe.
  std::uint64_t Subscribe(std::function<void(Args...)> handler) {
    auto* owned = new std::function<void(Args...)>(std::move(handler));
    return Add(owned, &FunctionThunk, &DeleteFunction);
  }
  void Unsubscribe(std::uint64_t id) {
    for (Entry& e : entries_)
      if (e.added == id && !e.removed) {
        MarkRemoved(e);
        return;
      }
  }

  bool HasSubscribers() const {
    for (const Entry& e : entries_)
      if (!e.removed) return true;
    return false;
  }
  // Live subscribers only: one destroyed without unsubscribing does not count.
  std::size_t subscriberCount() const {
    std::size_t n = 0;
    for (const Entry& e : entries_) n += e.removed || IsGone(e) ? 0 : 1;
    return n;
  }

  // Told to the monitor whether anyone listens or not: a replay's report
  // lists every raise, also of an event only a test or a later level hears.
  void Raise(Args... args) {
    EventMonitor::Raised(name_);
    if (!HasSubscribers()) return;
    const std::uint64_t began = ++clock_;
    ++depth_;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      Entry& e = entries_[i];
      if (e.added > began) break;  // subscribed during this raise: entries are in stamp order
      if (e.removed && e.removed < began) continue;
      if (!e.target) continue;  // found gone earlier
      if (IsGone(e)) {
        DropGone(e);
        continue;
      }
      auto call = e.call;
      void* target = e.target;
      call(target, args...);  // may grow entries_: e is not used after this
    }
    if (--depth_ == 0) Compact();
  }

 private:
  using Call = void (*)(void*, Args...);
  struct Entry {
    void* target;  // null once found gone
    Call call;
    void (*release)(void*);
    std::uint64_t added;     // also the id of a plain handler
    std::uint64_t removed;   // 0 while subscribed
    Ref<Object> subscriber;  // the target, when it can die subscribed
  };
  static bool IsGone(const Entry& e) { return !e.subscriber.empty() && !e.subscriber; }

  // What can die while subscribed, and so is held by handle.
  template <class T>
  static Object* Held(T* target) {
    if constexpr (std::is_base_of_v<Object, T>)
      return target;
    else
      return nullptr;
  }
  template <auto Method, class T>
  static void Thunk(void* target, Args... args) {
    (static_cast<T*>(target)->*Method)(args...);
  }
  static void FunctionThunk(void* target, Args... args) {
    (*static_cast<std::function<void(Args...)>*>(target))(args...);
  }
  static void DeleteFunction(void* target) { delete static_cast<std::function<void(Args...)>*>(target); }

  std::uint64_t Add(void* target, Call call, void (*release)(void*), Object* subscriber = nullptr) {
    std::uint64_t stamp = ++clock_;
    entries_.push_back({target, call, release, stamp, 0, subscriber});
    return stamp;
  }
  // By handle as well as address: a newcomer at a dead subscriber's address
  // removes its own entry, not the stale one.
  void Remove(void* target, Call call, Object* subscriber) {
    const Ref<Object> handle = subscriber;
    for (Entry& e : entries_)
      if (e.target == target && e.call == call && !e.removed && e.subscriber == handle) {
        MarkRemoved(e);
        return;
      }
  }
  void DropGone(Entry& e) {
    Log::Error(std::string("Event ") + name_ +
               ": a subscriber was destroyed without unsubscribing; it is skipped (unsubscribe in OnDisable)");
    e.target = nullptr;
    if (!e.removed) e.removed = ++clock_;
  }
  void MarkRemoved(Entry& e) {
    e.removed = ++clock_;
    if (depth_ == 0) Compact();
  }
  void Compact() {
    std::size_t out = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      Entry& e = entries_[i];
      if (e.removed) {
        if (e.release) e.release(e.target);
        continue;
      }
      if (out != i) entries_[out] = e;  // most raises remove nothing: no copying then
      ++out;
    }
    entries_.resize(out);
  }

  const char* name_;
  std::vector<Entry> entries_;
  std::uint64_t clock_ = 0;
  int depth_ = 0;
};

}  // namespace bs
