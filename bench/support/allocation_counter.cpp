/*
 * Replaces the global operator new and delete with malloc-backed versions that add to one atomic
 * counter, which Bullet's allocator can share, so a benchmark can subtract two readings.
 */
#include "support/allocation_counter.h"

#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<uint64_t> gAllocations{0};

void* countedMalloc(size_t size) {
    ++gAllocations;
    return std::malloc(size);
}
void countedFree(void* p) {
    std::free(p);
}
}  // namespace

void* operator new(size_t size) {
    ++gAllocations;
    // A zero-size request asks for one byte, because operator new must return a non-null pointer
    // even then.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
    std::free(p);
}

namespace bench {

uint64_t allocationCount() {
    return gAllocations.load();
}

void countBulletAllocations() {
    btAlignedAllocSetCustom(countedMalloc, countedFree);
}

}  // namespace bench
