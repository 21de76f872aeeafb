#include <gtest/gtest.h>
#include <malloc.h>

#include <cstddef>

#include "platform/routine/FrameAllocator.h"

namespace {

using bs::FrameAllocator;

#if !BANKSHOT_ASAN
// A frame comes back by size class: every block holds the size asked for, a
// freed block is handed out again for any size of its class and for no
// larger one, and frames past the classes come and go on the heap.
TEST(FrameAllocatorTest, RecyclesBlocksBySizeClassAndEachHoldsItsSize) {
  for (std::size_t size = 1; size <= 2048; ++size) {
    void* a = FrameAllocator::Allocate(size);
    ASSERT_GE(malloc_usable_size(a), size) << size;
    FrameAllocator::Free(a, size);
    void* b = FrameAllocator::Allocate(size);
    EXPECT_EQ(b, a) << "a freed frame of " << size << " bytes is not handed out again";
    FrameAllocator::Free(b, size);
  }
  void* small = FrameAllocator::Allocate(1);
  FrameAllocator::Free(small, 1);
  void* larger = FrameAllocator::Allocate(65);
  EXPECT_NE(larger, small) << "65 bytes from the 64-byte class";
  void* same = FrameAllocator::Allocate(64);
  EXPECT_EQ(same, small);
  FrameAllocator::Free(larger, 65);
  FrameAllocator::Free(same, 64);

  void* huge = FrameAllocator::Allocate(4096);
  ASSERT_GE(malloc_usable_size(huge), 4096u);
  FrameAllocator::Free(huge, 4096);
}
#else
// Under the sanitizers every frame is its own allocation, so a frame used
// after its routine is gone is seen: a freed frame is not handed out again.
TEST(FrameAllocatorTest, UnderTheSanitizersEveryFrameIsItsOwnAllocation) {
  void* a = FrameAllocator::Allocate(100);
  ASSERT_GE(malloc_usable_size(a), 100u);
  FrameAllocator::Free(a, 100);
  void* b = FrameAllocator::Allocate(100);
  EXPECT_NE(b, a);
  FrameAllocator::Free(b, 100);
}
#endif

}  // namespace
