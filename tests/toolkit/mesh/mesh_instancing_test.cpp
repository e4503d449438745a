/*
 * Runs whole frames on the null backend and checks how copies that hand themselves to the
 * instancing manager are grouped, stored and drawn. A copy is set up first and joins its batch
 * during the next frame(), so batches, ids and matrices are read after that call. Dynamic batches
 * follow their objects from frame to frame, while static ones keep their matrices until another
 * copy joins. Hidden or destroyed copies keep their slot and are scaled to zero.
 */
#include "engine/core/log.h"
#include "instancing_fixture.h"

namespace instancing_test {

TEST(Instancing, ThousandsOfCopiesFillChunksOfAThousandAndDrawInSlices) {
    InstancingScene scene;
    auto crate = boxMesh("Crate", 2);
    const std::vector<MaterialRef> materials = {material("wood"), material("metal")};
    std::vector<MeshGPUInstance*> copies;
    // A grid of 50 by 50 with a spacing of 0.2: x and z run from 0 to 9.8, inside the area the
    // scene's camera looks at.
    for (int i = 0; i < 2500; ++i) {
        copies.push_back(
            scene.copy(crate, materials, {0.2f * float(i % 50), 0, 0.2f * float(i / 50)}));
    }
    const RenderStats& stats = scene.frame();

    ASSERT_EQ(scene.manager().dynamicBatch.size(), 1u);
    const MeshTransform& batch = *scene.manager().dynamicBatch[0];
    ASSERT_EQ(batch.position.size(), 3u);
    for (const auto* list : {&batch.position, &batch.rotation, &batch.scale}) {
        EXPECT_EQ((*list)[0].size(), 1000u);
        EXPECT_EQ((*list)[1].size(), 1000u);
        EXPECT_EQ((*list)[2].size(), 500u);
    }
    EXPECT_EQ(batch.enable[2].size(), 500u);
    // An id is (chunk, slot in chunk): copy 1000 opens chunk 1 as (1, 0), and copy 2499 is (2,
    // 499).
    EXPECT_EQ(copies.front()->id, glm::ivec2(0, 0));
    EXPECT_EQ(copies[1000]->id, glm::ivec2(1, 0));
    EXPECT_EQ(copies.back()->id, glm::ivec2(2, 499));
    // The matrices lie in one flat list, unlike the chunked positions, rotations and scales.
    EXPECT_EQ(batch.m4.size(), 2500u);

    // Three slices for each of the two sub-meshes, and the copies' own renderers are off.
    EXPECT_EQ(stats.instancedDrawCalls, 6);
    EXPECT_EQ(stats.sceneDrawCalls, 6);
    // An instance counts once for each sub-mesh it is drawn with, so 2500 copies make 5000.
    EXPECT_EQ(stats.instances, 2 * 2500);
    EXPECT_EQ(scene.rt.system<RenderSystem>().rendererCount(), 0);
}

TEST(Instancing, BatchKeysDecideWhichCopiesShareABatch) {
    struct Case {
        const char* name;
        bool customName;
        const char* secondMesh;
        const char* firstKey;
        const char* secondKey;
        size_t batches;
    };
    const Case cases[] = {
        {"same mesh name, batched by the mesh's name", true, "Rock", "", "", 1},
        {"other mesh names, batched by the mesh's name", true, "Tree", "", "", 2},
        {"one meshName for other meshes", false, "Tree", "Props", "Props", 1},
        {"meshName left unset for other meshes", false, "Tree", "", "", 1},
        {"other meshNames", false, "Rock", "A", "B", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case, so that batches of one case are not counted in the next.
        InstancingScene scene;
        auto first = boxMesh("Rock");
        auto second = boxMesh(c.secondMesh);
        // Kept in a variable because the batch's materials are compared by pointer below; a second
        // material named "granite" would not be equal.
        const std::vector<MaterialRef> firstMaterials = {material("granite")};
        scene.copy(first, firstMaterials, {1, 0, 1}, MeshGPUType::Dynamic, c.customName,
                   c.firstKey);
        scene.copy(second, {material("moss")}, {2, 0, 2}, MeshGPUType::Dynamic, c.customName,
                   c.secondKey);
        const RenderStats& stats = scene.frame();

        ASSERT_EQ(scene.manager().dynamicBatch.size(), c.batches);
        const MeshTransform& batch = *scene.manager().dynamicBatch[0];
        // The first copy gives the batch its mesh and materials, and a later one with the same key
        // adds just its transform. A Tree copy filed under "Props" is therefore drawn as a Rock in
        // granite.
        EXPECT_EQ(batch.mesh, first);
        EXPECT_EQ(batch.mat, firstMaterials);
        EXPECT_EQ(batch.Count(), c.batches == 1 ? 2 : 1);
        EXPECT_EQ(stats.instancedDrawCalls, static_cast<int>(c.batches));
    }
}

TEST(Instancing, DynamicCopiesFollowTheirObjectAndHiddenOnesShrinkToNothing) {
    InstancingScene scene;
    auto coin = boxMesh("Coin");
    MeshGPUInstance* a = scene.copy(coin, {material("gold")}, {1, 0, 1});
    MeshGPUInstance* b = scene.copy(coin, {material("gold")}, {3, 0, 3});
    MeshGPUInstance* c = scene.copy(coin, {material("gold")}, {5, 0, 5});
    scene.frame();
    // All three copies sit in this one batch, in slots 0 to 2 by creation order, though each
    // brought its own gold material: materials are not part of the key.
    const MeshTransform& batch = *a->meshItem;
    EXPECT_EQ(matrixScale(batch.m4[1]), Vec3(1));

    b->object().setActive(false);
    a->transform().setPosition({2, 1, 2});
    a->transform().setLocalScale(Vec3(2));
    scene.frame();
    // A hidden copy is still submitted with the others; zero scale is what keeps it from showing.
    EXPECT_EQ(matrixScale(batch.m4[1]), Vec3(0));
    // Column 3 of the matrix holds the translation.
    EXPECT_EQ(Vec3(batch.m4[0][3]), Vec3(2, 1, 2));
    EXPECT_NEAR(matrixScale(batch.m4[0]).x, 2, 1e-5f);

    // A destroyed copy is switched off on its way out and keeps its slot.
    scene.rt.destroy(&c->object());
    // The destruction is deferred, so a second frame makes sure that the matrices are recomputed
    // after the copy was switched off.
    scene.frame();
    scene.frame();
    // Slots are not closed up, so the ids held by the other copies still lead to their own
    // matrices.
    EXPECT_EQ(batch.Count(), 3);
    EXPECT_EQ(matrixScale(batch.m4[2]), Vec3(0));

    b->object().setActive(true);
    scene.frame();
    EXPECT_EQ(matrixScale(batch.m4[1]), Vec3(1));
}

TEST(Instancing, StaticCopiesKeepTheMatrixTheyRegisteredWith) {
    InstancingScene scene;
    auto stone = boxMesh("Stone");
    MeshGPUInstance* s = scene.copy(stone, {material("grey")}, {4, 0, 4}, MeshGPUType::Static);
    const RenderStats& stats = scene.frame();
    ASSERT_EQ(scene.manager().staticBatch.size(), 1u);
    EXPECT_TRUE(scene.manager().dynamicBatch.empty());
    EXPECT_EQ(stats.instancedDrawCalls, 1);

    // Neither the move nor the hiding reaches the static matrix in the next frame: it stays at (4,
    // 0, 4) with scale 1.
    s->transform().setPosition({6, 0, 6});
    s->object().setActive(false);
    scene.frame();
    const MeshTransform& batch = *scene.manager().staticBatch[0];
    EXPECT_EQ(Vec3(batch.m4[0][3]), Vec3(4, 0, 4));
    EXPECT_EQ(matrixScale(batch.m4[0]), Vec3(1));  // hidden only after a recompute

    // Another static copy recomputes its batch.
    scene.copy(stone, {material("grey")}, {1, 0, 1}, MeshGPUType::Static);
    scene.frame();
    EXPECT_EQ(batch.m4.size(), 2u);
    // The rebuild takes in the hiding that happened before it, so slot 0 shrinks only now.
    EXPECT_EQ(matrixScale(batch.m4[0]), Vec3(0));
}

TEST(Instancing, SubMeshesWithoutAMaterialAreSkippedAndReportedOnce) {
    InstancingScene scene;
    ScopedLogCapture cap;
    scene.copy(boxMesh("Barrel", 2), {material("only one")}, {1, 0, 1});
    int drawn = 0;
    // One of the two sub-meshes has a material, so three frames make 3 draw calls, while the
    // message comes once and not once a frame.
    for (int i = 0; i < 3; ++i) drawn += scene.frame().instancedDrawCalls;
    EXPECT_EQ(drawn, 3);
    EXPECT_EQ(cap->count("\"Barrel\" has 2 sub-meshes but materials for 1"), 1);
}

TEST(Instancing, ACopyWithoutAMeshIsReportedAndLeftOut) {
    InstancingScene scene;
    ScopedLogCapture cap;
    // Built by hand, because copy() would add a MeshFilter with a mesh.
    SceneObject* o = scene.rt.createObject("Empty");
    o->addComponent<MeshRenderer>()->materials = {material("m")};
    auto* instance = o->addComponent<MeshGPUInstance>();
    scene.frame();
    EXPECT_TRUE(cap->contains("MeshGPUInstance on \"Empty\": no mesh to draw"));
    EXPECT_FALSE(instance->meshItem);
    // The object's own renderer goes off even though no batch took the copy, so nothing draws it.
    EXPECT_FALSE(o->getComponent<MeshRenderer>()->enabled());
}

TEST(Instancing, LogWritesTheStoredAndTheActualPosition) {
    InstancingScene scene;
    MeshGPUInstance* a =
        scene.copy(boxMesh("Coin"), {material("gold")}, {1, 2, 3}, MeshGPUType::Static);
    scene.frame();
    // Moved after registering, so the stored position (1, 2, 3) and the actual one differ in the
    // log line.
    a->transform().setPosition({4, 5, 6});
    ScopedLogCapture cap;
    a->Log();
    EXPECT_TRUE(cap->contains("(1.00, 2.00, 3.00) (4.00, 5.00, 6.00)"));
}

}  // namespace instancing_test
