/*
 * Follows objects through the pool: Create hands out an idle object or builds one from the
 * template, and Destroy deactivates it and queues it for reuse. Queues and tracking lists go by
 * name and not by template, so a rename moves an object to another queue and templates of the same
 * name share one. PoolProbe counts the notices that an object gets on use and on return, which
 * tells a reused object from a new one. The last tests cover misuse and the cache that fills the
 * pool ahead of time.
 */
#include "toolkit/pool/dict_pool.h"

#include "engine/assets/registrar.h"
#include "toolkit/pool/dict_pool_cache.h"
#include "toolkit/pool/pool_fixture.h"

using namespace engine;
using namespace pool_test;
using Tamsel::DictPool;

namespace {
const auto kProbe = Registrar<PoolProbe>("PoolProbe");
}  // namespace

TEST_F(PoolTest, TheCreationHookMakesTheLastPoolTheInstance) {
    EXPECT_EQ(DictPool::instance.get(), pool);
    auto* second = rt.createObject("Second")->addComponent<DictPool>();
    // No frame has run: adding the component is enough to take over the instance.
    EXPECT_EQ(DictPool::instance.get(), second);
}

TEST_F(PoolTest, ReturnedObjectComesBackNamedActiveAndNotified) {
    auto t = probeTemplate("Coin", "coin.json");
    SceneObject* first = pool->Create(t);
    ASSERT_NE(first, nullptr);
    // The two are the pool's own object and the coin.
    EXPECT_EQ(rt.activeScene().liveObjectCount(), 2u);
    // Only the name at the time of return decides the queue, so a rename that is undone in between
    // has no effect.
    first->setName("Renamed on the way");
    first->setName("Coin");

    pool->Destroy(first);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(probe(first)->recycles, 1);

    SceneObject* again = pool->Create(t);
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->name(), "Coin");
    EXPECT_TRUE(again->activeSelf());
    // One notice came from the first Create and one from the reuse.
    EXPECT_EQ(probe(again)->usings, 2);
    EXPECT_FALSE(probe(again)->activeAtUsing) << "a reused object hears of its use while inactive";
    EXPECT_EQ(rt.activeScene().liveObjectCount(), 2u) << "nothing new was instantiated";
}

TEST_F(PoolTest, AnObjectReturnedTwiceIsQueuedAndNotifiedOnce) {
    auto t = probeTemplate("Coin", "coin.json");
    SceneObject* o = pool->Create(t);
    pool->Destroy(o);
    // The second argument asks for a move under the pool's transform. That part is still carried
    // out, though the object is already queued.
    pool->Destroy(o, true);
    // A second entry would later hand the same object to two callers.
    EXPECT_EQ(pool->recycle["Coin"].size(), 1u);
    EXPECT_EQ(probe(o)->recycles, 1);
    EXPECT_EQ(o->transform().parent(), &pool->transform()) << "the second return still moves it";

    // Handed out once, a second Create must make a new object.
    EXPECT_EQ(pool->Create(t), o);
    EXPECT_NE(pool->Create(t), o);
}

TEST_F(PoolTest, InactiveCreateIsNotifiedBeforeItsFlagIsSet) {
    auto t = probeTemplate("Coin", "coin.json");
    SceneObject* parent = rt.createObject("Parent");
    // The third argument asks for tracking, the fourth gives the active state.
    SceneObject* fresh = pool->Create(t, &parent->transform(), false, false);
    EXPECT_FALSE(fresh->activeSelf());
    EXPECT_EQ(fresh->transform().parent(), &parent->transform());
    EXPECT_EQ(probe(fresh)->usings, 1);

    pool->Destroy(fresh);
    SceneObject* reused = pool->Create(t, nullptr, false, false);
    EXPECT_EQ(reused, fresh);
    EXPECT_FALSE(reused->activeSelf());
    EXPECT_EQ(probe(reused)->usings, 2);
}

TEST_F(PoolTest, TemplatesWithTheSameNameShareOneQueue) {
    auto red = probeTemplate("Gem", "red_gem.json");
    auto blue = probeTemplate("Gem", "blue_gem.json");
    ASSERT_NE(red.get(), blue.get());
    SceneObject* redGem = pool->Create(red);
    pool->Destroy(redGem);
    // The caller asks for blue and gets the red object, because the shared name is all that the
    // queue knows.
    EXPECT_EQ(pool->Create(blue), redGem);
}

TEST_F(PoolTest, ReusedObjectMovesUnderTheNewParentKeepingItsWorldPosition) {
    auto t = probeTemplate("Coin", "coin.json");
    SceneObject* o = pool->Create(t);
    o->transform().setPosition({1, 2, 3});
    pool->Destroy(o);
    SceneObject* parent = rt.createObject("Parent");
    parent->transform().setPosition({10, 0, 0});
    pool->Create(t, &parent->transform());
    EXPECT_EQ(o->transform().parent(), &parent->transform());
    EXPECT_NEAR(o->transform().position().x, 1, 1e-5f);
    // Keeping the world x of 1 under a parent at 10 gives a local x of 1 - 10 = -9.
    EXPECT_NEAR(o->transform().localPosition().x, -9, 1e-5f);
}

TEST_F(PoolTest, IdleObjectDestroyedMeanwhileCountsAsNone) {
    auto t = probeTemplate("Coin", "coin.json");
    SceneObject* o = pool->Create(t);
    pool->Destroy(o);
    Handle<SceneObject> gone(o);
    // The queue now holds an entry whose object is gone; the next Create must pass over it.
    rt.destroyImmediate(o);
    ASSERT_FALSE(gone);
    SceneObject* made = pool->Create(t);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->activeSelf());
    // A single use notice marks a new object. The address would prove nothing, since freed memory
    // can be used again.
    EXPECT_EQ(probe(made)->usings, 1);

    // Deferred destruction too: an idle object already on its way out is not handed out.
    pool->Destroy(made);
    rt.destroy(made);
    // Comparing addresses works here: no frame has run, so the object still occupies its memory.
    EXPECT_NE(pool->Create(t), made);
}

TEST_F(PoolTest, TrackingFollowsCreateAndDestroyAndObjectsAreServedOldestFirst) {
    auto t = probeTemplate("Coin", "coin.json");
    SceneObject* a = pool->Create(t, nullptr, true);
    SceneObject* b = pool->Create(t, nullptr, true);
    SceneObject* c = pool->Create(t);
    // Two and not three, since the last Create did not ask for tracking.
    EXPECT_EQ(pool->InUsing(*t).size(), 2u);
    EXPECT_EQ(&pool->InUsing(*a), &pool->InUsing(*t)) << "one list per name";

    // The last argument takes the objects off the tracking list. The order b, a is on purpose the
    // reverse of their creation, to show that the order of return decides who is served first.
    pool->Destroy(std::vector<SceneObject*>{b, a}, false, true);
    pool->Destroy(std::vector<Transform*>{&c->transform()}, false, true);
    EXPECT_TRUE(pool->InUsing(*t).empty());
    EXPECT_EQ(pool->Create(t), b);
    EXPECT_EQ(pool->Create(t), a);
    EXPECT_EQ(pool->Create(t), c);

    // A tracked list can be handed back whole, though returning edits it.
    pool->Create(t, nullptr, true);
    pool->Create(t, nullptr, true);
    // InUsing gives a reference to the live list, and each return takes an entry out of it.
    // Walking that list in place would skip objects, and fewer than 2 would reach the queue.
    pool->Destroy(pool->InUsing(*t), false, true);
    EXPECT_TRUE(pool->InUsing(*t).empty());
    EXPECT_EQ(pool->recycle["Coin"].size(), 2u);
}

TEST_F(PoolTest, RenamedObjectIsFiledUnderItsNewName) {
    auto t = probeTemplate("Coin", "coin.json");
    SceneObject* o = pool->Create(t);
    o->setName("Token");
    pool->Destroy(o);
    EXPECT_EQ(pool->recycle["Token"].size(), 1u);
    // The queue for "Coin" is empty, as the object went to "Token", so a new one has to be built.
    EXPECT_NE(pool->Create(t), o);
}

TEST_F(PoolTest, RegisteredPoolRecordDecidesTheTag) {
    auto t = probeTemplate("Coin", "coin.json");
    pool->pools.push_back({"Gold", t});
    // The record's tag replaces the template's name on the object, and since objects are filed by
    // name, it also decides where a returned one goes.
    EXPECT_EQ(pool->Create(t)->name(), "Gold");
}

TEST_F(PoolTest, MisuseIsReportedNotFatal) {
    std::shared_ptr<const ObjectTemplate> none;
    EXPECT_EQ(pool->Create(none), nullptr);
    EXPECT_TRUE(cap->contains("no template given"));
    pool->Destroy(static_cast<SceneObject*>(nullptr));
    EXPECT_TRUE(cap->contains("already gone"));

    rt.destroyImmediate(&pool->object());
    // The pool is gone, so Require gives null and does not hand out the old pointer. Its argument
    // names the caller in the message.
    EXPECT_EQ(DictPool::Require("Tester"), nullptr);
    EXPECT_TRUE(cap->contains("Tester: there is no DictPool in the scene"));
}

TEST_F(PoolTest, CacheFillsThePoolBeforeTheFirstFrameUpdate) {
    auto a = probeTemplate("A", "a.json");
    auto b = probeTemplate("B", "b.json");
    auto sameNameAsA = probeTemplate("A", "other_a.json");
    SceneObject* host = rt.createObject("Cache");
    auto* cache = host->addComponent<Tamsel::DictPoolCache>();
    // Items of the same name add up: 3 + 1 for A and 2 for B make 6 objects. The null item is
    // skipped and reported by its index, counted from 0.
    cache->allModel = {{a, 3}, {b, 2}, {sameNameAsA, 1}, {nullptr, 4}};

    struct FirstUpdate : Component {
        size_t idleA = 0, idleB = 0;
        int children = 0;
        bool seen = false;
        void onUpdate() override {
            // Records the state at the first update alone; later ones must not overwrite it.
            if (seen) return;
            seen = true;
            auto* p = DictPool::instance.get();
            idleA = p->recycle["A"].size();
            idleB = p->recycle["B"].size();
            children = runtime().find("Cache")->transform().childCount();
        }
    };
    auto* watcher = rt.createObject("Watcher")->addComponent<FirstUpdate>();
    rt.frame(0.02f);

    ASSERT_TRUE(watcher->seen);
    EXPECT_EQ(watcher->idleA, 4u) << "the sum of the counts of both items named A";
    EXPECT_EQ(watcher->idleB, 2u);
    EXPECT_EQ(watcher->children, 6);
    // The prepared objects wait, inactive, under the object that carries the cache.
    for (Transform* c : host->transform().children()) EXPECT_FALSE(c->object().activeSelf());
    EXPECT_TRUE(cap->contains("item 3 has no template"));
}
