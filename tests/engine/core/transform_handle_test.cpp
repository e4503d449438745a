/*
 * Checks that a handle to a transform, which is reached through its object and not added as a
 * component, empties when that object is destroyed, at the end of the frame or at once.
 */
#include <gtest/gtest.h>

#include "engine/core/runtime.h"

using namespace engine;

TEST(TransformHandle, FollowsItsObjectAndReadsEmptyOnceItIsDestroyed) {
    Runtime rt;
    SceneObject* a = rt.createObject("a");
    SceneObject* b = rt.createObject("b", &a->transform());
    Handle<Transform> ha(&a->transform());
    Handle<Transform> hb(&b->transform());
    Handle<Transform> none;

    EXPECT_EQ(ha.get(), &a->transform());
    EXPECT_EQ(hb->parent(), &a->transform());
    EXPECT_FALSE(none);
    EXPECT_FALSE(ha == hb);

    rt.destroy(b);
    EXPECT_TRUE(hb);  // deferred: still there until the end of the frame
    rt.frame(0.02f);
    EXPECT_FALSE(hb);
    EXPECT_TRUE(hb == nullptr);
    rt.destroyImmediate(a);
    EXPECT_EQ(ha.get(), nullptr);
}
