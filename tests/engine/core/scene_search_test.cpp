#include <gtest/gtest.h>

#include <functional>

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
