#pragma once

#include <cstdint>
#include <functional>
#include <type_traits>
#include <vector>

#include "platform/event/EventMonitor.h"

namespace bs {

// A class-wide broadcast event with no or one argument, declared as a static
// member of the class that raises it:
//   static inline Event<> onBulletMissed{"onBulletMissed"};
//   onBulletMissed.Subscribe<&EnemyBase::OnMissed>(this);   // in OnEnable
//   onBulletMissed.Unsubscribe<&EnemyBase::OnMissed>(this); // in OnDisable
// Handlers run synchronously in subscription order. A raise works on the list
// as it stood when the raise began: handlers added meanwhile wait for the next
// raise, handlers removed meanwhile are still called this once.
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
    Add(target, &Thunk<Method, T>, nullptr);
  }
  template <auto Method, class T>
  void Unsubscribe(T* target) {
    Remove(target, &Thunk<Method, T>);
  }
  // For handlers that are not member functions; keep the returned id to unsubscribe.
  std::uint64_t Subscribe(std::function<void(Args...)> handler) {
    auto* owned = new std::function<void(Args...)>(std::move(handler));
    std::uint64_t id = Add(owned, &FunctionThunk, &DeleteFunction);
    return id;
  }
  void Unsubscribe(std::uint64_t id) {
    for (Entry& e : entries_)
      if (e.id == id && !e.removed) {
        MarkRemoved(e);
        return;
      }
  }

  bool HasSubscribers() const {
    for (const Entry& e : entries_)
      if (!e.removed) return true;
    return false;
  }
  std::size_t subscriberCount() const {
    std::size_t n = 0;
    for (const Entry& e : entries_) n += e.removed ? 0 : 1;
    return n;
  }

  // Not raised at all when nobody listens.
  void Raise(Args... args) {
    if (!HasSubscribers()) return;
    EventMonitor::Raised(name_);
    const std::uint64_t began = ++clock_;
    ++depth_;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      const Entry& e = entries_[i];
      if (e.added > began) break;  // subscribed during this raise: entries are in stamp order
      if (e.removed && e.removed < began) continue;
      auto call = e.call;
      void* target = e.target;
      call(target, args...);
    }
    if (--depth_ == 0) Compact();
  }

 private:
  using Call = void (*)(void*, Args...);
  struct Entry {
    void* target;
    Call call;
    void (*release)(void*);
    std::uint64_t id;
    std::uint64_t added;
    std::uint64_t removed;  // 0 while subscribed
  };

  template <auto Method, class T>
  static void Thunk(void* target, Args... args) {
    (static_cast<T*>(target)->*Method)(args...);
  }
  static void FunctionThunk(void* target, Args... args) { (*static_cast<std::function<void(Args...)>*>(target))(args...); }
  static void DeleteFunction(void* target) { delete static_cast<std::function<void(Args...)>*>(target); }

  std::uint64_t Add(void* target, Call call, void (*release)(void*)) {
    std::uint64_t stamp = ++clock_;
    entries_.push_back({target, call, release, stamp, stamp, 0});
    return stamp;
  }
  void Remove(void* target, Call call) {
    for (Entry& e : entries_)
      if (e.target == target && e.call == call && !e.removed) {
        MarkRemoved(e);
        return;
      }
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
      entries_[out++] = e;
    }
    entries_.resize(out);
  }

  const char* name_;
  std::vector<Entry> entries_;
  std::uint64_t clock_ = 0;
  int depth_ = 0;
};

}  // namespace bs
