#pragma once
#include "engine/assets/assets.h"
#include "engine/assets/object_template.h"

namespace Tamsel {

// One row of a table from a kind to an effect template, with its pool pre-warming.
template <class T>
struct ParticlePersonDeadItem {
    T type{};
    engine::AssetRef<engine::ObjectTemplate> Obj;
    bool defaultCreate = false;  // pre-warm the pool at start
    int defaultCount = 10;       // instances to pre-warm
};

}  // namespace Tamsel
