#include "platform/routine/FrameAllocator.h"

#include <new>

namespace bs {
namespace {

constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 32;  // frames up to 2 KiB are recycled

struct FreeBlock {
  FreeBlock* next;
};

FreeBlock* freeLists[kClasses] = {};

std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule - 1; }

}  // namespace

// Recycled memory is never given back, so the sanitizer could not tell a
// destroyed routine's frame from a live one. In the sanitizer build every frame
// is a plain allocation instead: a frame used after its routine is gone,
// destroyed twice or leaked is reported, and a freed frame is not handed out
// again at once.
void* FrameAllocator::Allocate(std::size_t size) {
#if BANKSHOT_ASAN
  return ::operator new(size);
#endif
  std::size_t cls = ClassOf(size);
  if (cls >= kClasses) return ::operator new(size);
  if (FreeBlock* block = freeLists[cls]) {
    freeLists[cls] = block->next;
    return block;
  }
  return ::operator new((cls + 1) * kGranule);
}

void FrameAllocator::Free(void* block, std::size_t size) {
#if BANKSHOT_ASAN
  return ::operator delete(block, size);
#endif
  std::size_t cls = ClassOf(size);
  if (cls >= kClasses) {
    ::operator delete(block);
    return;
  }
  auto* node = static_cast<FreeBlock*>(block);
  node->next = freeLists[cls];
  freeLists[cls] = node;
}

}  // namespace bs
