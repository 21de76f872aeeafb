/*
 * Gives each new object the most recently freed handle slot, or a fresh one past slot 0, and
 * advances the slot's generation at destruction before offering it again.
 */
#include "platform/core/Object.h"

namespace bs {

Object::Object() {
  if (slots_.empty()) slots_.emplace_back();
  if (!freeSlots_.empty()) {
    index_ = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index_ = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  slots_[index_].object = this;
  generation_ = slots_[index_].generation;
}

Object::~Object() {
  slots_[index_].object = nullptr;
  ++slots_[index_].generation;
  freeSlots_.push_back(index_);
}

}  // namespace bs
