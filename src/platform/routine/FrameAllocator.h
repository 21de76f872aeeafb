#pragma once

#include <cstddef>

namespace bs {

// Recycles coroutine frames by size class so that starting routines in steady
// play does not touch the heap. Main thread only.
class FrameAllocator {
 public:
  static void* Allocate(std::size_t size);
  static void Free(void* block, std::size_t size);
};

}  // namespace bs
