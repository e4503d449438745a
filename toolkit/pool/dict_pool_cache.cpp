/*
 * Fills the pool at start by creating a set number of objects per item and then returning the
 * whole batch. The detour through a local list matters when items share a tag: starting from an
 * empty queue, counts of 3 and 2 for one template leave 5 idle objects, not 3.
 */
#include "toolkit/pool/dict_pool_cache.h"

#include <string>

#include "engine/assets/registrar.h"
#include "engine/core/log.h"
#include "toolkit/pool/dict_pool.h"

namespace Tamsel {

namespace {
const auto kItem = engine::Registrar<DictPoolCacheItem>("DictPoolCacheItem")
                       .field("Obj", &DictPoolCacheItem::Obj)
                       .field("cacheCount", &DictPoolCacheItem::cacheCount);
const auto kCache =
    engine::Registrar<DictPoolCache>("DictPoolCache").field("allModel", &DictPoolCache::allModel);
}  // namespace

void DictPoolCache::onStart() {
    if (allModel.empty()) return;
    DictPool* pool = DictPool::Require("DictPoolCache on \"" + object().name() + "\"");
    if (!pool) return;
    // Everything is taken before anything is returned, so each item really makes its count
    // of objects instead of reusing the previous item's.
    DictPool::ObjectList taken;
    for (size_t i = 0; i < allModel.size(); ++i) {
        const DictPoolCacheItem& item = allModel[i];
        // A bad item is reported by its zero-based index and skipped, so the remaining items are
        // still warmed.
        if (!item.Obj) {
            std::string line = "DictPoolCache on \"" + object().name() + "\": item ";
            line += std::to_string(i);
            line += " has no template";
            engine::Log::error(line);
            continue;
        }
        // A count of zero or less makes nothing.
        for (int n = 0; n < item.cacheCount; ++n) {
            // Created untracked, to match the untracked return below, and active, so each object
            // is switched on once before it goes idle.
            if (auto* o = pool->Create(*item.Obj, &transform(), false, true)) taken.push_back(o);
        }
    }
    // Not moved, so the idle objects stay under this object. If it is destroyed along with its
    // children, their queue entries read as empty and the pool makes new objects instead.
    pool->Destroy(taken, false, false);
}

}  // namespace Tamsel
