#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/assets.h"
#include "engine/assets/object_template.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "toolkit/pool/dict_pool.h"
#include "toolkit/pool/easy_pool.h"

namespace pool_test {

// Counts the pool's calls and whether its object was active at the time.
struct PoolProbe : engine::Component, Tamsel::IEasyPool {
    int usings = 0;
    int recycles = 0;
    bool activeAtUsing = true;
    void OnObjectUsing() override {
        ++usings;
        activeAtUsing = object().activeSelf();
    }
    void OnObjectRecycle() override { ++recycles; }
};

// A scene with one pool and templates made from text; each template carries a probe.
class PoolTest : public ::testing::Test {
  protected:
    PoolTest() { pool = rt.createObject("DictPool")->addComponent<Tamsel::DictPool>(); }
    std::shared_ptr<const engine::ObjectTemplate> probeTemplate(const std::string& name,
                                                                const std::string& label) {
        return rt.system<engine::Assets>().templateFromText(
            R"({"name": ")" + name + R"(", "components": [{"type": "PoolProbe"}]})", label);
    }
    static PoolProbe* probe(engine::SceneObject* o) { return o->getComponent<PoolProbe>(); }

    engine::ScopedLogCapture cap;
    engine::Runtime rt;
    Tamsel::DictPool* pool = nullptr;
};

}  // namespace pool_test
