/*
 * Keeps copies of bake inputs with the layers they gave, in one process-wide queue behind a mutex.
 * A caller tries find first and hands a fresh bake to keep; both compare whole inputs through
 * matches, with no hashing.
 */
#include "engine/nav/nav_layer_cache.h"

#include <cstdint>
#include <deque>
#include <mutex>

#include "engine/nav/nav_geometry.h"

namespace engine {

namespace {

struct Entry {
    std::vector<float> vertices;
    std::vector<int> indices;
    std::vector<uint8_t> areas;
    NavBakeSettings settings;
    std::vector<NavMesh::Layer> layers;
};

// A setting that affects the layers has to be compared here, or find would return layers baked
// with another value.
bool sameSettings(const NavBakeSettings& a, const NavBakeSettings& b) {
    return a.agentRadius == b.agentRadius && a.agentHeight == b.agentHeight &&
           a.agentClimb == b.agentClimb && a.agentMaxSlope == b.agentMaxSlope &&
           a.cellSize == b.cellSize && a.cellHeight == b.cellHeight && a.tileSize == b.tileSize &&
           a.maxSimplificationError == b.maxSimplificationError && a.maxObstacles == b.maxObstacles;
}

bool matches(const Entry& e, const NavGeometry& g, const NavBakeSettings& s) {
    // Settings go first because they are cheapest to compare; the long vertex list goes last.
    return sameSettings(e.settings, s) && e.areas == g.areas() && e.indices == g.indices() &&
           e.vertices == g.vertices();
}

struct Store {
    std::mutex mutex;
    std::deque<Entry> entries;  // newest last
};

Store& store() {
    static Store s;
    return s;
}

}  // namespace

bool NavLayerCache::find(const NavGeometry& geometry, const NavBakeSettings& settings,
                         std::vector<NavMesh::Layer>& layers) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    for (const Entry& e : s.entries) {
        if (!matches(e, geometry, settings)) continue;
        // Copied under the lock, since another thread may evict the entry afterwards. On a miss,
        // layers stays untouched.
        layers = e.layers;
        return true;
    }
    return false;
}

void NavLayerCache::keep(const NavGeometry& geometry, const NavBakeSettings& settings,
                         const std::vector<NavMesh::Layer>& layers) {
    // Copied before locking, so other threads don't wait for it.
    Entry e{geometry.vertices(), geometry.indices(), geometry.areas(), settings, layers};
    Store& s = store();
    std::lock_guard lock(s.mutex);
    for (const Entry& old : s.entries) {
        // Two threads can both miss and bake the same input; the first result stays.
        if (matches(old, geometry, settings)) return;
    }
    s.entries.push_back(std::move(e));
    while (s.entries.size() > kCapacity) s.entries.pop_front();
}

void NavLayerCache::clear() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    s.entries.clear();
}

}  // namespace engine
