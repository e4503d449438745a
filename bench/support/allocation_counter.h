#pragma once
#include <cstdint>

namespace bench {

// Heap allocations made since the process started, through operator new and through
// Bullet's allocator, for benchmarks that promise none in their hot loop.
uint64_t allocationCount();
// Routes Bullet's allocations through the counter; call once before building a scene.
void countBulletAllocations();

}  // namespace bench
