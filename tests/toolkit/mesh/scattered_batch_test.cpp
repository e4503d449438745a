/*
 * Covers batches that come as a list of positions with a seed, drawn by instancing and given one
 * pooled collider per position. Merge just adds the items; sizes, matrices and colliders are made
 * during the next frame. The DictPool created at the start of each test supplies the collider
 * objects and takes them back on a rebuild, and the manager's transform is their parent while in
 * use.
 */
#include "engine/assets/assets.h"
#include "engine/assets/object_template.h"
#include "engine/core/log.h"
#include "instancing_fixture.h"
#include "scatter_box.h"
#include "toolkit/pool/dict_pool.h"

namespace instancing_test {

namespace {

// The box keeps this size and center on each collider object, while the random size of the copy
// goes into the object's scale. The seed is what lets a rebuild repeat the same sizes and
// matrices.
MeshItem rocks(std::shared_ptr<const ObjectTemplate> col, std::vector<Vec3> positions, int seed) {
    MeshItem item;
    item.mesh = boxMesh("Rock", 2);
    item.mat = {material("granite"), material("moss")};
    item.seed = seed;
    item.positions = std::move(positions);
    item.randomSize = {0.5f, 1.5f};
    item.collider = ColliderType::Box;
    item.col = std::move(col);
    item.colliderSize = {0.8f, 0.6f, 0.8f};
    item.colliderCenter = {0, 0.3f, 0};
    return item;
}

// Goes by each child's own active flag. Colliders lying idle in the pool are inactive, so they are
// not counted even if they are still children.
int activeChildren(Transform& parent) {
    int n = 0;
    for (Transform* c : parent.children()) n += c->object().activeSelf();
    return n;
}

}  // namespace

TEST(ScatteredBatch, MergeRebuildsEveryBatchAndItsCollidersAfterTheNextFrame) {
    InstancingScene scene;
    scene.rt.createObject("Pool")->addComponent<DictPool>();
    auto col = scene.rt.system<Assets>().templateFromText(
        R"({"name": "RockCollider", "components": [{"type": "ScatterBox"}]})", "rock collider");
    MeshCreatorManager& manager = scene.manager();
    scene.frame();

    const MeshItem first = rocks(col, {{1, 0, 1}, {2, 0, 5}, {7, 0, 3}}, 11);
    manager.Merge(std::span<const MeshItem>(&first, 1));
    EXPECT_TRUE(manager.batches[0].m4.empty());  // nothing happens before the frame ends
    RenderStats stats = scene.frame();

    // One instanced call per sub-mesh; a collider at each copy, turned and sized like it.
    EXPECT_EQ(stats.instancedDrawCalls, 2);
    MeshItem& item = manager.batches[0];
    ASSERT_EQ(item.m4.size(), 3u);
    ASSERT_EQ(item.colliders.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        Transform& t = *item.colliders[i];
        EXPECT_EQ(t.parent(), &manager.transform());
        EXPECT_NEAR(glm::distance(t.position(), item.positions[i]), 0, 1e-4f);
        EXPECT_NEAR(glm::distance(t.localScale(), item.sizeList[i]), 0, 1e-5f);
        EXPECT_GE(item.sizeList[i].x, 0.5f);
        EXPECT_LE(item.sizeList[i].x, 1.5f);
        EXPECT_NEAR(glm::distance(Vec3(item.m4[i][3]), item.positions[i]), 0, 1e-4f);
        std::optional<BoxShape> box = boxShapeOf(t.object());
        ASSERT_TRUE(box);
        EXPECT_EQ(box->size, Vec3(0.8f, 0.6f, 0.8f));
        EXPECT_EQ(box->center, Vec3(0, 0.3f, 0));
    }
    // A copy and not a reference: the second Merge rebuilds the matrices and may move the elements
    // of batches, so the batches are looked up by index again from here on.
    const std::vector<glm::mat4> before = item.m4;

    // A second batch: both are rebuilt, the first from its own seed again, and the first
    // one's colliders go back to the pool before fresh ones are placed.
    const MeshItem second = rocks(col, {{4, 0, 4}, {6, 0, 8}}, 12);
    manager.Merge(std::span<const MeshItem>(&second, 1));
    stats = scene.frame();
    EXPECT_EQ(stats.instancedDrawCalls, 4);
    EXPECT_EQ(manager.batches[0].m4, before);
    EXPECT_EQ(manager.batches[1].colliders.size(), 2u);
    EXPECT_EQ(activeChildren(manager.transform()), 5);
    // The first batch's 3 colliders serve again and 2 more are made for the second. Without reuse
    // there would be 3 old children besides the 5 active ones.
    EXPECT_EQ(manager.transform().childCount(), 5);  // recycled, not made anew

    // Nothing changes, nothing is rebuilt.
    Transform* kept = manager.batches[1].colliders[0].get();
    scene.frame();
    EXPECT_EQ(manager.batches[1].colliders[0].get(), kept);
}

TEST(ScatteredBatch, AColliderTemplateWithoutTheShapeIsReportedOnceAndStillPlaced) {
    InstancingScene scene;
    scene.rt.createObject("Pool")->addComponent<DictPool>();
    auto bare = scene.rt.system<Assets>().templateFromText(R"({"name": "Bare"})", "bare");
    MeshItem item = rocks(bare, {{1, 0, 1}, {3, 0, 3}}, 5);
    ScopedLogCapture cap;
    scene.manager().Merge(std::span<const MeshItem>(&item, 1));
    scene.frame();
    // Two colliders come from this template, but the missing shape is reported once for both.
    EXPECT_EQ(cap->count("has no collider of the kind asked for"), 1);
    EXPECT_EQ(scene.manager().batches[0].colliders.size(), 2u);
}

}  // namespace instancing_test
