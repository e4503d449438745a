#pragma once
#include <cstddef>

namespace engine::detail {

// Memory for routine frames. The game starts routines all the time, so frames are recycled
// through free lists by size class instead of going back to the heap. Main thread only.
void* allocateRoutineFrame(std::size_t size);
void freeRoutineFrame(void* memory, std::size_t size) noexcept;

}  // namespace engine::detail
