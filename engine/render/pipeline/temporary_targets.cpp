/*
 * Lends render textures by name and recycles them between two lists, live_ for held entries and
 * free_ for released ones. A get looks in live_ first, then takes an entry with an equal
 * description from free_, and creates a texture when neither has one. Releasing moves the entry
 * back without destroying its texture, so a pointer from get may later belong to another name.
 */
#include "engine/render/pipeline/temporary_targets.h"

#include <algorithm>

namespace engine {

RenderTexture* TemporaryTargets::get(std::string_view name, const TargetDescription& description,
                                     FilterMode filter) {
    auto held =
        std::find_if(live_.begin(), live_.end(), [&](const Entry& e) { return e.name == name; });
    if (held != live_.end()) {
        if (held->description == description) return held->texture.get();
        // This entry's description differs from the wanted one, so the free_ search below cannot
        // pick it straight back.
        release(name);
    }
    ++allocations_;
    auto reusable = std::find_if(free_.begin(), free_.end(),
                                 [&](const Entry& e) { return e.description == description; });
    Entry entry;
    if (reusable != free_.end()) {
        entry = std::move(*reusable);
        free_.erase(reusable);
    } else {
        // Keeps the size as requested, not as clamped below: a 0 x 0 request gets a 1 x 1 texture
        // but is still recorded as 0 x 0.
        entry.description = description;
        entry.texture = std::make_shared<RenderTexture>(
            std::max(1, description.width), std::max(1, description.height), description.depthBits);
    }
    entry.name = std::string(name);
    entry.texture->name = entry.name;
    entry.texture->filter = filter;
    entry.texture->wrap = WrapMode::Clamp;
    live_.push_back(std::move(entry));
    return live_.back().texture.get();
}

void TemporaryTargets::release(std::string_view name) {
    auto it =
        std::find_if(live_.begin(), live_.end(), [&](const Entry& e) { return e.name == name; });
    if (it == live_.end()) return;
    free_.push_back(std::move(*it));
    live_.erase(it);
}

RenderTexture* TemporaryTargets::find(std::string_view name) const {
    auto it =
        std::find_if(live_.begin(), live_.end(), [&](const Entry& e) { return e.name == name; });
    return it == live_.end() ? nullptr : it->texture.get();
}

int TemporaryTargets::releaseAll() {
    int n = live();
    for (Entry& e : live_) free_.push_back(std::move(e));
    live_.clear();
    return n;
}

}  // namespace engine
