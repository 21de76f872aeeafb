#pragma once

#include <cstddef>

namespace bs {

// Recycles coroutine frames by size class so that starting routines in steady
// play does not touch the heap (except in the sanitizer build, which must see
// every frame come and go). Main thread only.
class FrameAllocator {
 public:
  static void* Allocate(std::size_t size);
  static void Free(void* block, std::size_t size);
};

}  // namespace bs
