#include <gtest/gtest.h>

#include "engine/core/runtime.h"

using namespace engine;

namespace {
class Part : public Component {};
}  // namespace

// The live count is what a soak watches for leaks: it rises with objects and components
// and falls back once they are destroyed, however they go.
TEST(HandleCount, FallsBackOnceObjectsAndComponentsAreDestroyed) {
    Runtime rt;
    const size_t before = HandleTarget::liveCount();
    SceneObject* a = rt.createObject("a");
    a->addComponent<Part>();
    SceneObject* child = rt.createObject("child", &a->transform());
    child->addComponent<Part>();
    SceneObject* b = rt.createObject("b");
    Part* loose = b->addComponent<Part>();
    const size_t during = HandleTarget::liveCount();
    EXPECT_GE(during, before + 5);

    rt.destroy(loose);
    rt.frame(0.02f);
    EXPECT_EQ(HandleTarget::liveCount(), during - 1);
    rt.destroy(a);
    rt.destroyImmediate(b);
    rt.frame(0.02f);
    EXPECT_EQ(HandleTarget::liveCount(), before);
}
