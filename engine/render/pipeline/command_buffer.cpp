/*
 * Moves command buffers between a free and a used list. Only the owning pointer moves, so a
 * reference from Get keeps its address until the pool is destroyed.
 */
#include "engine/render/pipeline/command_buffer.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

CommandBuffer& CommandBufferPool::Get(std::string name) {
    if (free_.empty()) free_.push_back(std::make_unique<CommandBuffer>());
    used_.push_back(std::move(free_.back()));
    free_.pop_back();
    CommandBuffer& b = *used_.back();
    // Clearing keeps the vector's capacity, which is what makes reuse worthwhile.
    b.Clear();
    b.name = std::move(name);
    ++inUse_;
    return b;
}

void CommandBufferPool::Release(CommandBuffer& buffer) {
    auto it =
        std::find_if(used_.begin(), used_.end(),
                     [&](const std::unique_ptr<CommandBuffer>& b) { return b.get() == &buffer; });
    if (it == used_.end()) {
        Log::error("Command buffer \"" + buffer.name + "\" released twice or not from this pool");
        return;
    }
    (*it)->Clear();
    free_.push_back(std::move(*it));
    // The slot holds an empty pointer after the move, so it must go.
    used_.erase(it);
    --inUse_;
}

}  // namespace engine
