#include "engine/routine/frame_pool.h"

#include <new>

namespace engine::detail {

namespace {

// Frames up to 4 KiB come from 64-byte size classes; bigger ones (rare) use the heap.
constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 64;

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer every frame goes to the heap so that use after free is caught.
constexpr bool kPooling = false;
#else
constexpr bool kPooling = true;
#endif

struct FreeBlock {
    FreeBlock* next;
};

FreeBlock*& freeList(std::size_t sizeClass) {
    static FreeBlock* lists[kClasses] = {};
    return lists[sizeClass];
}

std::size_t sizeClassOf(std::size_t size) {
    return (size + kGranule - 1) / kGranule - 1;
}

}  // namespace

void* allocateRoutineFrame(std::size_t size) {
    const std::size_t c = sizeClassOf(size);
    if (!kPooling || c >= kClasses) return ::operator new(size);
    FreeBlock*& head = freeList(c);
    if (head) {
        FreeBlock* block = head;
        head = block->next;
        return block;
    }
    return ::operator new((c + 1) * kGranule);
}

void freeRoutineFrame(void* memory, std::size_t size) noexcept {
    const std::size_t c = sizeClassOf(size);
    if (!kPooling || c >= kClasses) {
        ::operator delete(memory);
        return;
    }
    auto* block = static_cast<FreeBlock*>(memory);
    block->next = freeList(c);
    freeList(c) = block;
}

}  // namespace engine::detail
