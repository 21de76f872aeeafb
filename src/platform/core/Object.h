#pragma once

#include <cstdint>
#include <vector>

namespace bs {

// Identity shared by scene objects and components. Every live object owns a
// slot in a handle table; a slot's generation moves on when its object dies,
// so a Ref taken earlier reads as null instead of dangling.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  std::uint32_t handleIndex() const { return index_; }
  std::uint32_t handleGeneration() const { return generation_; }

 private:
  template <class T>
  friend class Ref;
  // Inline and unchecked, as events and routines look their handles up every
  // frame: a handle is only ever taken from a live object, and slots are never
  // given back, so its index is always in the table.
  static Object* Resolve(std::uint32_t index, std::uint32_t generation) {
    const Slot& s = slots_[index];
    return s.generation == generation ? s.object : nullptr;
  }

  struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
  };
  static inline std::vector<Slot> slots_;  // slot 0 is the null handle
  static inline std::vector<std::uint32_t> freeSlots_;

  std::uint32_t index_;
  std::uint32_t generation_;
};

// A weak reference to a GameObject or Component: null once the target is gone.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* target) { *this = target; }  // NOLINT: taking a reference from a pointer is the point
  Ref& operator=(T* target) {
    if (target) {
      index_ = target->handleIndex();
      generation_ = target->handleGeneration();
    } else {
      index_ = 0;
      generation_ = 0;
    }
    return *this;
  }

  T* get() const { return index_ ? static_cast<T*>(Object::Resolve(index_, generation_)) : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  // Never set, as opposed to set to something that has gone since.
  bool empty() const { return index_ == 0; }
  bool operator==(const Ref& o) const { return index_ == o.index_ && generation_ == o.generation_; }
  bool Is(const T* target) const {
    return target && index_ == target->handleIndex() && generation_ == target->handleGeneration();
  }

 private:
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;
};

}  // namespace bs
