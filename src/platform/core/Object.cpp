#include "platform/core/Object.h"

#include <vector>

namespace bs {
namespace {

struct Slot {
  Object* object = nullptr;
  std::uint32_t generation = 1;
};

struct HandleTable {
  std::vector<Slot> slots{Slot{}};  // slot 0 is the null handle
  std::vector<std::uint32_t> free;
};

HandleTable& Table() {
  static HandleTable table;
  return table;
}

}  // namespace

Object::Object() {
  auto& t = Table();
  if (!t.free.empty()) {
    index_ = t.free.back();
    t.free.pop_back();
  } else {
    index_ = static_cast<std::uint32_t>(t.slots.size());
    t.slots.push_back({});
  }
  t.slots[index_].object = this;
  generation_ = t.slots[index_].generation;
}

Object::~Object() {
  auto& t = Table();
  t.slots[index_].object = nullptr;
  ++t.slots[index_].generation;
  t.free.push_back(index_);
}

Object* Object::Resolve(std::uint32_t index, std::uint32_t generation) {
  auto& t = Table();
  if (index >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[index];
  return s.generation == generation ? s.object : nullptr;
}

}  // namespace bs
