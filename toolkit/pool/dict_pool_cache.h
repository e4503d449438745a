#pragma once
#include <vector>

#include "engine/assets/assets.h"
#include "engine/assets/object_template.h"
#include "engine/core/component.h"

namespace Tamsel {

struct DictPoolCacheItem {
    engine::AssetRef<engine::ObjectTemplate> Obj;
    int cacheCount = 10;
};

// Pre-warms the scene's pool before the first frame: for each item, cacheCount objects are
// made under this object and then all of them are handed back, so play finds them idle.
class DictPoolCache : public engine::Component {
  public:
    std::vector<DictPoolCacheItem> allModel;

    void onStart() override;
};

}  // namespace Tamsel
