#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/pipeline/render_target.h"

namespace engine {

// Targets allocated by name for part of a frame. Released ones go back to a free list and
// are handed out again for the same description, so the device keeps its copies.
class TemporaryTargets {
  public:
    // A target with the name; an existing one with another description is replaced.
    RenderTexture* get(std::string_view name, const TargetDescription& description,
                       FilterMode filter);
    void release(std::string_view name);
    RenderTexture* find(std::string_view name) const;
    // Releases everything still held; returns how many were.
    int releaseAll();

    int live() const { return static_cast<int>(live_.size()); }
    // Allocations requested so far (every get of a name not held counts).
    int64_t allocations() const { return allocations_; }

  private:
    struct Entry {
        std::string name;
        TargetDescription description;
        std::shared_ptr<RenderTexture> texture;
    };
    std::vector<Entry> live_;
    std::vector<Entry> free_;
    int64_t allocations_ = 0;
};

}  // namespace engine
