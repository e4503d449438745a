/*
 * Checks the cell record an item carries, a vec3 kept in a component, and how a QueueStuff grid
 * uses it to free a cell. Push hands out a cell, SetQueueStuffId notes it on the item, and Remove
 * reads it back from there.
 */
#include "toolkit/carry/queue_stuff_extensions.h"

#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "toolkit/carry/queue_stuff.h"
#include "toolkit/carry/queue_stuff_instance.h"

namespace {

using namespace Tamsel::QueueStuffExtensions;
using Tamsel::QueueStuff;
using Tamsel::QueueStuffInstance;

TEST(QueueStuffExtensions, RecordIsAddedOnceReadAndCleared) {
    engine::Runtime rt;
    engine::SceneObject& item = *rt.createObject("gold");
    EXPECT_FALSE(GetQueueStuffId(item).has_value());

    SetQueueStuffId(item, {0, 3, 1});
    // The second call overwrites the first record instead of adding another component.
    SetQueueStuffId(item, {0, 4, 1});
    EXPECT_EQ(item.getComponents<QueueStuffInstance>().size(), 1u);
    EXPECT_EQ(GetQueueStuffId(item), glm::vec3(0, 4, 1));

    // Cleared at once: a record set again in the same frame survives the frame's end.
    ClearQueueStuffId(item);
    EXPECT_FALSE(GetQueueStuffId(item).has_value());
    SetQueueStuffId(item, {0, 7, 0});
    rt.frame(0.02f);
    EXPECT_EQ(GetQueueStuffId(item), glm::vec3(0, 7, 0));

    ClearQueueStuffId(item);
    // Clearing an item that has no record is allowed and changes nothing.
    ClearQueueStuffId(item);
    EXPECT_FALSE(GetQueueStuffId(item).has_value());
}

TEST(QueueStuffExtensions, RemoveByTransformFreesTheRecordedCellOnly) {
    engine::Runtime rt;
    QueueStuff bag(1, 1, 3);
    engine::SceneObject& a = *rt.createObject("a");
    engine::SceneObject& b = *rt.createObject("b");
    SetQueueStuffId(a, bag.Push());
    SetQueueStuffId(b, bag.Push());
    // The third of 1 * 1 * 3 cells, which fills the grid.
    bag.Push();
    ASSERT_TRUE(bag.IsFull());

    // Without a record nothing is freed.
    engine::SceneObject& stranger = *rt.createObject("stranger");
    bag.Remove(stranger.transform());
    EXPECT_TRUE(bag.IsFull());

    bag.Remove(b.transform());
    EXPECT_FALSE(bag.IsFull());
    EXPECT_EQ(GetQueueStuffId(b), glm::vec3(0, 1, 0));  // the record stays
    // The gap left by b is filled again, though the cell above it is still taken.
    EXPECT_EQ(bag.Push(), glm::vec3(0, 1, 0));
}

}  // namespace
