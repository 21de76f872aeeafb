#pragma once

#include <cstdint>

namespace bench {

// Heap allocations made by this process so far: every malloc, calloc,
// realloc and aligned allocation, whoever asks (operator new, SDL, Box2D and
// the other libraries included).
std::uint64_t AllocationCount();

}  // namespace bench
