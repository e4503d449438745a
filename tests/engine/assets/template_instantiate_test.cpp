/*
 * Instantiates object templates from JSON and checks that references, poses, names and overrides
 * come out right. The lever rig is the main specimen: its lever refers to a sibling object, a
 * component, a nested transform and itself, and its creation hook records what it could already
 * see. The tests make copies of the rig, nest it in a level with changes, and compare each lever's
 * handles with the objects found under its own root. Smaller templates cover default names, the
 * instance suffix and disabled components.
 */
#include <gtest/gtest.h>

#include "asset_test_fixture.h"
#include "engine/assets/registrar.h"

using namespace engine;

namespace {

class RigDoor : public Component {
  public:
    // The rig file sets 45, so reading 90 would mean the field had not been filled yet.
    float openAngle = 90;
};

// Remembers what it saw when it was created: a creation hook must see filled fields and
// components of objects that come later in the file.
class RigLever : public Component {
  public:
    // The handle's type decides what a reference yields: "#door" names an object, and the door
    // handle receives the RigDoor on it.
    Handle<SceneObject> grip;
    Handle<RigDoor> door;
    Handle<Transform> pivot;
    Handle<RigLever> self;

    bool created = false;
    // Stays at -1 if the door was not bound when the hook ran, which tells that case apart from an
    // unfilled 90 and the expected 45.
    float doorAngleSeenOnCreate = -1;
    void onCreate() override {
        created = true;
        if (RigDoor* d = door.get()) doorAngleSeenOnCreate = d->openAngle;
    }
};

const auto kDoor = Registrar<RigDoor>("RigDoor").field("openAngle", &RigDoor::openAngle);
const auto kLever = Registrar<RigLever>("RigLever")
                        .field("grip", &RigLever::grip)
                        .field("door", &RigLever::door)
                        .field("pivot", &RigLever::pivot)
                        .field("self", &RigLever::self);

// Shows three ways to refer: an object's id ("#grip"), a path from the rig's root ("/Door/Pivot")
// and the id of a component ("#lever").
const char* kLeverRig = R"({
  "name": "LeverRig",
  "tag": "Lever",
  "layer": 3,
  "components": [
    {"type": "RigLever", "id": "lever",
     "fields": {"grip": "#grip", "door": "#door", "pivot": "/Door/Pivot", "self": "#lever"}}
  ],
  "children": [
    {"name": "Grip", "id": "grip", "transform": {"position": [0, 1, 0]}},
    {"name": "Door", "id": "door",
     "transform": {"position": [2, 0, 0], "rotation": [0, 90, 0], "scale": [1, 2, 1]},
     "components": [{"type": "RigDoor", "fields": {"openAngle": 45}}],
     "children": [{"name": "Pivot", "transform": {"position": [0, 0, 1]}}]}
  ]
})";

// The tolerance absorbs rounding from the rotations, where a half turn does not give exact zeros.
void expectSameVec(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

}  // namespace

TEST_F(AssetTest, TwoInstancesOfATemplateReferIntoTheirOwnCopy) {
    write("templates/lever_rig.json", kLeverRig);
    auto rig = load("templates/lever_rig.json");
    ASSERT_TRUE(rig);

    SceneObject* a = rig->instantiate(rt, Vec3(10, 0, 0), identityQuat());
    SceneObject* b = rig->instantiate(rt, Vec3(-10, 0, 0), quatFromEuler({0, 180, 0}));
    ASSERT_TRUE(a && b);

    // Looking up the expected targets under each root means a handle into the other copy would
    // fail.
    for (SceneObject* root : {a, b}) {
        auto* lever = root->getComponent<RigLever>();
        ASSERT_TRUE(lever);
        Transform* door = root->transform().findChild("Door");
        ASSERT_TRUE(door);
        EXPECT_EQ(lever->grip.get(), &root->transform().findChild("Grip")->object());
        EXPECT_EQ(lever->door.get(), door->object().getComponent<RigDoor>());
        EXPECT_EQ(lever->pivot.get(), door->findChild("Pivot"));
        EXPECT_EQ(lever->self.get(), lever);
        EXPECT_TRUE(lever->created);
        EXPECT_EQ(lever->doorAngleSeenOnCreate, 45);
        EXPECT_EQ(root->name(), "LeverRig");
        EXPECT_EQ(root->templateName(), "LeverRig");
        EXPECT_EQ(root->tag(), "Lever");
        EXPECT_EQ(root->layer(), 3);
        expectSameVec(door->localScale(), {1, 2, 1});
    }
    EXPECT_NE(a->getComponent<RigLever>()->door.get(), b->getComponent<RigLever>()->door.get());
    // The pose applies to the root; children keep their local poses under it.
    expectSameVec(a->transform().findChild("Grip")->position(), {10, 1, 0});
    // The half turn about y maps the door's local (2, 0, 0) to (-2, 0, 0), and the root at x = -10
    // brings it to -12.
    expectSameVec(b->transform().findChild("Door")->position(), {-12, 0, 0});

    // Copies are independent: losing one leaves the other's references intact.
    RigLever* leverB = b->getComponent<RigLever>();
    // Takes effect at once, so the handles of b can be checked without running a frame.
    rt.destroyImmediate(a);
    EXPECT_TRUE(leverB->door && leverB->grip && leverB->pivot);
    EXPECT_EQ(errorLines(), 0) << errorText();
}

TEST_F(AssetTest, InstancesAreNamedAfterTheTemplateWithTheConfiguredSuffix) {
    write("templates/crate.json", R"({"children": [{"name": "Lid"}]})");
    auto crate = load("templates/crate.json");
    ASSERT_TRUE(crate);
    EXPECT_EQ(crate->name(), "crate");  // no root name: the file's name

    SceneObject* parent = rt.createObject("Map");
    SceneObject* plain = crate->instantiate(rt, &parent->transform());
    // The suffix applies to instances made from here on: the one made before keeps the bare name,
    // and the template's own name is not changed.
    assets().setInstanceSuffix("(Clone)");
    SceneObject* suffixed = crate->instantiate(rt);

    EXPECT_EQ(plain->name(), "crate");
    EXPECT_EQ(plain->transform().parent(), &parent->transform());
    EXPECT_EQ(suffixed->name(), "crate(Clone)");
    EXPECT_EQ(suffixed->templateName(), "crate");
    EXPECT_TRUE(suffixed->transform().findChild("Lid"));
}

TEST_F(AssetTest, NestedTemplateInstancesTakeOverridesAndAddedComponents) {
    write("templates/lever_rig.json", kLeverRig);
    // RigB lists a RigLever, which the template's root already has, so its fields are changed in
    // place; the RigDoor is new to that root and is added.
    write("levels/level1.json", R"({
      "name": "Level1",
      "children": [
        {"template": "templates/lever_rig.json", "id": "rigA", "transform": {"position": [5, 0, 0]}},
        {"template": "templates/lever_rig.json", "name": "RigB", "active": false,
         "components": [
           {"type": "RigLever", "fields": {"grip": "#born"}},
           {"type": "RigDoor", "fields": {"openAngle": 10}}
         ],
         "children": [{"name": "Extra"}]},
        {"name": "BornPlace", "id": "born"}
      ]
    })");
    auto level = load("levels/level1.json");
    ASSERT_TRUE(level);
    SceneObject* root = level->instantiate(rt);
    ASSERT_TRUE(root);

    // No name is given for this instance in the level, so it goes by the template's name.
    Transform* rigA = root->transform().findChild("LeverRig");
    Transform* rigB = root->transform().findChild("RigB");
    ASSERT_TRUE(rigA && rigB);
    EXPECT_EQ(rigA->object().templateName(), "LeverRig");
    expectSameVec(rigA->localPosition(), {5, 0, 0});

    // RigB: its lever's grip now points at the level's spawn place, the rest still into
    // its own copy; a door component was added to its root; it starts inactive.
    auto* leverB = rigB->object().getComponent<RigLever>();
    ASSERT_TRUE(leverB);
    EXPECT_EQ(leverB->grip.get(), &root->transform().findChild("BornPlace")->object());
    EXPECT_EQ(leverB->door.get(), rigB->findChild("Door")->object().getComponent<RigDoor>());
    // This is the added door on the root with 10, not the nested Door object's component with 45.
    EXPECT_EQ(rigB->object().getComponent<RigDoor>()->openAngle, 10);
    // A count of one shows that the override did not add a second lever.
    EXPECT_EQ(rigB->object().getComponents<RigLever>().size(), 1u);
    EXPECT_TRUE(rigB->findChild("Extra"));
    EXPECT_FALSE(rigB->object().activeSelf());
    EXPECT_FALSE(leverB->created);  // created when it first becomes active
    // Activation runs the creation hook within the call, and the lever then sees 45 from the
    // nested door it still refers to.
    rigB->object().setActive(true);
    EXPECT_TRUE(leverB->created);
    EXPECT_EQ(leverB->doorAngleSeenOnCreate, 45);
    EXPECT_EQ(errorLines(), 0) << errorText();
}

TEST_F(AssetTest, DisabledComponentsAreCreatedButNotEnabled) {
    write("t.json", R"({"components": [{"type": "RigDoor", "enabled": false}]})");
    SceneObject* o = load("t.json")->instantiate(rt);
    auto* door = o->getComponent<RigDoor>();
    ASSERT_TRUE(door);
    EXPECT_FALSE(door->enabled());
    EXPECT_EQ(door->openAngle, 90);  // constructor default where the file says nothing
}
