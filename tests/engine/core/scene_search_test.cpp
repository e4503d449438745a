#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

#include "engine/core/runtime.h"

using namespace engine;

namespace {

struct Marker : Component {};
struct Other : Component {};

// Two markers, one on a child, and an unrelated component; every search is made once before
// the change so that a kept result would show if the change did not reach it.
struct SearchScene {
    Runtime rt;
    SceneObject* parent = rt.createObject("parent");
    SceneObject* child = rt.createObject("child", &parent->transform());
    Marker* first = parent->addComponent<Marker>();
    Marker* second = child->addComponent<Marker>();

    SearchScene() {
        parent->addComponent<Other>();
        search();
    }
    size_t active() const { return rt.findAll<Marker>().size(); }
    size_t all() const { return rt.findAll<Marker>(true).size(); }
    void search() const {
        (void)active();
        (void)all();
        (void)rt.findFirst<Marker>();
    }
};

}  // namespace

TEST(SceneSearch, ResultsFollowEveryChangeToWhatTheyFind) {
    struct Case {
        const char* change;
        std::function<void(SearchScene&)> apply;
        size_t active, all;
        int firstIs;  // 0: none, 1: the parent's, 2: the child's, 3: another
    };
    const Case cases[] = {
        {"nothing", [](SearchScene&) {}, 2, 2, 1},
        {"component added",
         [](SearchScene& s) { s.rt.createObject("new")->addComponent<Marker>(); }, 3, 3, 1},
        {"first disabled", [](SearchScene& s) { s.first->setEnabled(false); }, 2, 2, 2},
        {"child deactivated", [](SearchScene& s) { s.child->setActive(false); }, 1, 2, 1},
        {"parent deactivated", [](SearchScene& s) { s.parent->setActive(false); }, 0, 2, 0},
        {"component destroyed now", [](SearchScene& s) { s.rt.destroyImmediate(s.first); }, 1, 1,
         2},
        {"object destroyed now", [](SearchScene& s) { s.rt.destroyImmediate(s.parent); }, 0, 0, 0},
        {"destroyed at the end of the frame",
         [](SearchScene& s) {
             s.rt.destroy(s.child);
             s.rt.frame(0.02f);
         },
         1, 1, 1},
        {"moved under an inactive object",
         [](SearchScene& s) {
             SceneObject* hidden = s.rt.createObject("hidden");
             hidden->setActive(false);
             s.child->transform().setParent(&hidden->transform());
         },
         1, 2, 1},
        {"kept across scene loads",
         [](SearchScene& s) {
             s.child->transform().setParent(nullptr);
             s.child->surviveSceneLoads();
             s.rt.setBuildList({{"next", "", [](Scene&) {}}});
             s.rt.loadSceneNow(0);
         },
         1, 1, 2},
    };
    for (const Case& c : cases) {
        SearchScene s;
        Marker* firstBefore = s.first;
        Marker* secondBefore = s.second;
        c.apply(s);
        EXPECT_EQ(s.active(), c.active) << c.change;
        EXPECT_EQ(s.all(), c.all) << c.change;
        Marker* found = s.rt.findFirst<Marker>();
        int which = !found ? 0 : found == firstBefore ? 1 : found == secondBefore ? 2 : 3;
        EXPECT_EQ(which, c.firstIs) << c.change;
    }
}

namespace {

struct Found {
    virtual ~Found() = default;
};
// Found through an interface as well as by its own type, beside components of other types on
// the same objects, so that a change to a neighbour must not drop or keep the wrong results.
struct Tracked : Component, Found {
    void onUpdate() override { ++updates; }
    int updates = 0;
};

// What the searches must return, walked out of the scenes through their public face.
struct Reference {
    std::vector<Tracked*> active, all;
    Tracked* first = nullptr;
};
Reference Walk(Runtime& rt) {
    Reference r;
    for (Scene* scene : {&rt.persistentScene(), &rt.activeScene()}) {
        for (const auto& o : scene->objects()) {
            if (!o || o->isDestroyed()) continue;
            std::vector<Tracked*> here = o->getComponents<Tracked>();
            r.all.insert(r.all.end(), here.begin(), here.end());
            if (!o->activeInHierarchy()) continue;
            r.active.insert(r.active.end(), here.begin(), here.end());
        }
    }
    // The first search looks at the active scene before the persistent one.
    for (Scene* scene : {&rt.activeScene(), &rt.persistentScene()}) {
        for (const auto& o : scene->objects()) {
            if (r.first || !o || o->isDestroyed() || !o->activeInHierarchy()) continue;
            if (Tracked* t = o->getComponent<Tracked>(); t && t->enabled()) r.first = t;
        }
    }
    return r;
}

}  // namespace

// A long run of random changes of every kind the scene knows, with every search asked after
// each one (so every result is kept and must be dropped by exactly the changes that touch
// it), checked against a fresh walk; a frame now and then checks that each live component's
// per-frame hook ran once, however the walk's list was kept.
TEST(SceneSearch, KeptResultsMatchAFreshWalkThroughRandomChanges) {
    Runtime rt;
    rt.setBuildList({{"level", "", [](Scene&) {}}});
    std::mt19937 random(7);
    std::vector<Handle<SceneObject>> objects;
    auto pick = [&]() -> SceneObject* {
        if (objects.empty()) return nullptr;
        return objects[std::uniform_int_distribution<size_t>(0, objects.size() - 1)(random)].get();
    };
    for (int step = 0; step < 3000; ++step) {
        SceneObject* o = pick();
        SceneObject* other = pick();
        switch (std::uniform_int_distribution<int>(0, 11)(random)) {
            case 0:
            case 1:
                objects.emplace_back(rt.createObject("o", other ? &other->transform() : nullptr));
                break;
            case 2:
                if (o) o->addComponent<Tracked>();
                break;
            case 3:
                if (o) o->addComponent<Other>();
                break;
            case 4:
                if (o) o->setActive(!o->activeSelf());
                break;
            case 5:
                if (o && !o->components().empty()) {
                    Component& c = *o->components()[random() % o->components().size()];
                    c.setEnabled(!c.enabled());
                }
                break;
            case 6:
                if (o && other && !other->transform().isChildOf(&o->transform()))
                    o->transform().setParent(random() % 2 ? &other->transform() : nullptr);
                break;
            case 7:
                if (o && random() % 3 == 0) rt.destroyImmediate(o);
                break;
            case 8:
                if (o && !o->components().empty() && random() % 2 == 0)
                    rt.destroyImmediate(o->components()[random() % o->components().size()].get());
                break;
            case 9:
                if (o && random() % 4 == 0 && !o->transform().parent()) o->surviveSceneLoads();
                break;
            case 10: {
                rt.frame(0.02f);  // starts what is new, so that the count below is exact
                std::vector<Tracked*> live;
                for (Tracked* t : Walk(rt).all) {
                    if (t->isActiveAndEnabled()) live.push_back(t);
                    t->updates = 0;
                }
                rt.frame(0.02f);
                for (Tracked* t : live) ASSERT_EQ(t->updates, 1) << "step " << step;
                break;
            }
            case 11:
                if (random() % 40 == 0) rt.loadSceneNow(0);
                break;
        }
        std::erase_if(objects, [](const Handle<SceneObject>& h) { return !h; });
        const Reference expected = Walk(rt);
        ASSERT_EQ(rt.findAll<Tracked>(), expected.active) << "step " << step;
        ASSERT_EQ(rt.findAll<Tracked>(true), expected.all) << "step " << step;
        ASSERT_EQ(rt.findFirst<Tracked>(), expected.first) << "step " << step;
        std::vector<Found*> found = rt.findAll<Found>();
        ASSERT_EQ(found.size(), expected.active.size()) << "step " << step;
        for (size_t i = 0; i < found.size(); ++i)
            ASSERT_EQ(found[i], static_cast<Found*>(expected.active[i])) << "step " << step;
        Tracked* enabled = rt.findWhere<Tracked>([](const Tracked* t) { return t->enabled(); });
        Tracked* firstEnabled = nullptr;
        for (Tracked* t : expected.active) {
            if (!firstEnabled && t->enabled()) firstEnabled = t;
        }
        ASSERT_EQ(enabled, firstEnabled) << "step " << step;
    }
}
