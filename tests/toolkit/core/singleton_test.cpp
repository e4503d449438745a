/*
 * Tests the two singleton bases: which instance wins, what happens to the object of a later copy,
 * and how Instance() finds or makes one. Each test has its own Runtime, so instances belong to
 * that test's scenes.
 */
#include "toolkit/core/singleton.h"

#include <gtest/gtest.h>

#include "engine/core/runtime.h"

using namespace engine;

namespace {
// The type name matters: Instance() gives it to the object it creates.
struct AudioBoard : Tamsel::Singleton<AudioBoard> {};
struct Keeper : Tamsel::SingletonDontDestroy<Keeper> {};
struct Extra : Component {};
}  // namespace

TEST(Singleton, FirstInstanceWinsAndTheSecondObjectIsDestroyedWhole) {
    Runtime rt;
    SceneObject* a = rt.createObject("a");
    SceneObject* b = rt.createObject("b");
    AudioBoard* first = a->addComponent<AudioBoard>();
    b->addComponent<Extra>();
    b->addComponent<AudioBoard>();
    // The handle turns empty once the object is destroyed, which a raw pointer could not show.
    Handle<SceneObject> hb(b);
    rt.frame(0.02f);
    EXPECT_EQ(AudioBoard::Instance(), first);
    EXPECT_FALSE(hb);
}

TEST(Singleton, InstanceMakesAnObjectNamedAfterTheTypeAndSearchesAgainAfterDestruction) {
    Runtime rt;
    AudioBoard* made = AudioBoard::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->object().name(), "AudioBoard");
    EXPECT_EQ(AudioBoard::Instance(), made);
    rt.destroyImmediate(&made->object());
    AudioBoard* again = AudioBoard::Instance();
    EXPECT_NE(again, nullptr);
    // One live object means that just the new instance is left.
    EXPECT_EQ(rt.activeScene().liveObjectCount(), 1u);
}

TEST(Singleton, DontDestroyVariantSurvivesSceneLoadsAndCopiesDestroyThemselves) {
    Runtime rt;
    // The scene creates a Keeper on each load, so the reload below produces a rival to the
    // surviving one.
    rt.setBuildList({{"main", "", [](Scene& s) { s.createObject("k")->addComponent<Keeper>(); }}});
    rt.loadSceneNow(0);
    Keeper* first = Keeper::Instance();
    rt.reloadActiveScene();
    rt.frame(0.02f);
    rt.frame(0.02f);
    EXPECT_EQ(Keeper::Instance(), first);
    EXPECT_EQ(rt.findAll<Keeper>().size(), 1u);
}
