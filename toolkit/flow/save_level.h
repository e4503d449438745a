/*
 * Stores a level and its experience as two integer settings per identifier, reached through the
 * current runtime; the object argument only lets the compiler deduce T and is not read.
 */
#pragma once
#include <string>

#include "engine/core/runtime.h"
#include "engine/core/settings_store.h"

namespace Tamsel {

// Marker for objects whose level and experience are saved per identifier.
class ISaveLevel {
  public:
    virtual ~ISaveLevel() = default;
};

struct ISaveLevelStatic {
    static inline const std::string pre = "SaveID";

    template <class T>
    static void SaveLevel(const T&, const std::string& id, int level, int experience) {
        if (id.empty()) return;
        engine::Runtime* rt = engine::Runtime::current();
        if (!rt) return;
        // For the id hero the keys are SaveID-hero and SaveID-hero-experience.
        rt->settings().setInt(pre + "-" + id, level);
        rt->settings().setInt(pre + "-" + id + "-experience", experience);
    }

    template <class T>
    static void GetLevel(const T&, const std::string& id, int& level, int& experience) {
        engine::Runtime* rt = engine::Runtime::current();
        // level and experience stay as passed in, so callers should initialise them.
        if (!rt) return;
        level = rt->settings().getInt(pre + "-" + id);
        experience = rt->settings().getInt(pre + "-" + id + "-experience");
    }
};

}  // namespace Tamsel
