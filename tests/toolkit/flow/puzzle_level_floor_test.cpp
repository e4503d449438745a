/*
 * Checks that CheckChild, starting from a level's root, repaints floors at different depths but
 * does not descend into a floor it has painted.
 */
#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/render/mesh_renderer.h"
#include "toolkit/flow/puzzle_level.h"

using namespace engine;

TEST(PuzzleLevel, CheckChildPaintsEveryFloorButNotWhatLiesInsideOne) {
    Runtime rt;
    SceneObject* root = rt.createObject("Level");
    auto* level = root->addComponent<Tamsel::PuzzleLevel>();
    auto old = std::make_shared<Material>("Old");
    auto paint = std::make_shared<Material>("Player-Floor");
    // Each piece starts with the old material, so a piece that was skipped can be told from one
    // that was painted.
    auto piece = [&](const char* name, Transform& parent) {
        SceneObject* o = rt.createObject(name, &parent);
        o->addComponent<MeshRenderer>()->setMaterial(old);
        return o;
    };
    SceneObject* floor = piece("Floor", root->transform());
    SceneObject* inner = piece("Floor", floor->transform());  // inside a floor: left alone
    // Not a floor itself, so it keeps its material, but the search must go on through it to reach
    // the floor below.
    SceneObject* room = piece("Room", root->transform());
    SceneObject* deep = piece("Floor", room->transform());

    level->CheckChild(root->transform(), paint);
    EXPECT_EQ(floor->getComponent<MeshRenderer>()->sharedMaterial(), paint.get());
    EXPECT_EQ(deep->getComponent<MeshRenderer>()->sharedMaterial(), paint.get());
    EXPECT_EQ(inner->getComponent<MeshRenderer>()->sharedMaterial(), old.get());
    EXPECT_EQ(room->getComponent<MeshRenderer>()->sharedMaterial(), old.get());
}
