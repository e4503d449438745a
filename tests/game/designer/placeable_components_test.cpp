// The components level designers place, as files write them: each is registered with every
// editor field, the shipped template that places them all loads cleanly, and bad values are
// reported one line each.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/assets/type_registry.h"
#include "game/movement/easy_character_move.h"
#include "tests/engine/assets/asset_test_fixture.h"
#include "toolkit/camera/camera_follower_center.h"
#include "toolkit/camera/close_shot_camera.h"
#include "toolkit/carry/gold/gold_item.h"
#include "toolkit/movement/player_character_input_manager.h"

namespace {

// One component type as files name it, with the field names the files may write. Both hold
// pointers to string literals, so the table owns no text.
struct Placeable {
    const char* type;
    std::vector<const char*> fields;
};

// Shared by the plain and the Tamsel build of the component, so a field added here is demanded of
// both by the registry test and by the showcase file.
const std::vector<const char*> kMoveFields = {"Motor",
                                              "MaxStableMoveSpeed",
                                              "StableMovementSharpness",
                                              "OrientationSharpness",
                                              "OrientationMethod",
                                              "MaxAirMoveSpeed",
                                              "AirAccelerationSpeed",
                                              "Drag",
                                              "AllowJumpingWhenSliding",
                                              "JumpUpSpeed",
                                              "JumpScalableForwardSpeed",
                                              "JumpPreGroundingGraceTime",
                                              "JumpPostGroundingGraceTime",
                                              "IgnoredColliders",
                                              "BonusOrientationMethod",
                                              "BonusOrientationSharpness",
                                              "Gravity"};
const std::vector<const char*> kWaitFields = {"waitTime", "layer", "triggerTarget", "UI"};

// Movement and input, cameras, gold, currency, unlocks and wait triggers, UI widgets.
const std::vector<Placeable> kPlaceable = {
    {"EasyCharacterMove", kMoveFields},
    {"Tamsel.EasyCharacterMove", kMoveFields},
    {"EasyCharacterController", {"joystick"}},
    {"Tamsel.EasyCharacterController", {"joystick"}},
    {"PlayerCharacterInputManager",
     {"type", "Normalized", "MoveForwardBack", "Pause", "joystick", "target", "targetMove"}},
    {"EasyCharacterTargetControler", {"closeDistance", "characterMove", "target", "playerBody"}},
    {"JoystickDisplay", {"toggle", "hides", "note"}},
    {"MobileDisableAutoSwitchControls", {"playerInput"}},
    {"CameraManager",
     {"smooth", "myCamera", "isBlinkChangePlayer", "isFollowPlayer", "isFollowPlayerToggle",
      "pause", "player", "player2", "temporary"}},
    {"CameraFollowerCenter",
     {"smooth", "myCamera", "onlyPlayer", "start", "center", "player", "temporary", "toggle",
      "moveToggle"}},
    {"CloseShotCamera", {"toggle", "vCamera", "close"}},
    {"UiLookAtCamera", {"m_UseRelativeRotation", "x"}},
    {"GoldBag", {"smoothAll", "smoothCount", "moreThan", "smoothSetting", "UI"}},
    {"GoldItem",
     {"layer", "bounceAni", "bounce", "curve", "size", "rotationX", "moreThen", "GroundedOffset",
      "GroundedRadius", "GroundLayers", "trigger"}},
    {"CurrencyManager", {"hasGold", "myGold", "goldText", "hasGem", "myGem", "gemText", "time"}},
    {"CurrencyMultiManager",
     {"WithScore", "player", "hasGold", "goldText", "defaultGold", "hasGem", "gemText", "time"}},
    {"WaitTrigger", kWaitFields},
    {"WaitTriggerMulti", kWaitFields},
    {"WaitTriggerOnStop", {"preTime", "layer", "triggerTarget", "UI", "triggerOnce"}},
    {"UnlockArea", {"time", "unlockTarget", "nextArea", "layer"}},
    {"UnlockAreaWithWait",
     {"waitTime", "layer", "triggerTarget", "UI", "unlockTime", "unlockTarget", "nextArea"}},
    {"UITimerView", {"text", "lastSecond"}},
    {"UITimerCountView", {"text", "lastSecond"}},
    {"UIHealthBar", {"autoHide", "hideTime", "healthSlider", "cGroup"}},
    {"UIHealth", {"healthSlider", "fill", "number", "normal", "low"}},
    {"UISkillCD", {"endShow", "cdSlider", "gp", "fill"}},
    {"UIButtonAnimate", {"time"}},
    {"UIMoveDown", {"toggle", "list", "positions"}},
    {"UIShowName", {"nameText", "target"}},
    {"UIEffectController", {"effect"}},
    {"UITriggerManager", {}},
    {"VideoHandCtr", {"handsUp", "handsDown"}},
};

// Relative to TEST_ASSETS_DIR: one test opens the file itself and also loads it through the asset
// system, whose root it sets to that directory.
constexpr const char* kEveryComponent = "showcase/every_component.json";

// Component type -> the fields the file writes for it, over the whole tree.
void collectWritten(const engine::Json& node, std::map<std::string, std::set<std::string>>& out) {
    // A missing components or children key reads as an empty array, so a leaf ends the recursion
    // without a special case.
    for (const auto& c : node.value("components", engine::Json::array())) {
        // Looking the type up creates its entry even when it writes no fields, which is how a
        // placed UITriggerManager counts as present.
        auto& fields = out[c.at("type").get<std::string>()];
        // Kept in a named variable because items() refers to the object it is called on; called on
        // the temporary from value() it would outlive its data.
        const engine::Json written = c.value("fields", engine::Json::object());
        for (const auto& [name, value] : written.items()) fields.insert(name);
    }
    for (const auto& child : node.value("children", engine::Json::array())) {
        collectWritten(child, out);
    }
}

TEST(DesignerComponents, EveryOneIsRegisteredWithEveryEditorField) {
    const auto& registry = engine::TypeRegistry::instance();
    for (const Placeable& p : kPlaceable) {
        SCOPED_TRACE(p.type);
        const engine::TypeInfo* info = registry.find(p.type);
        // An unknown type stops the test here, because info is used below; a missing field only
        // adds a failure and the loop goes on.
        ASSERT_TRUE(info) << "unknown component type";
        EXPECT_TRUE(info->isComponent());
        for (const char* f : p.fields) {
            EXPECT_TRUE(registry.findField(*info, f).field) << "no field " << f;
        }
    }
}

class EveryComponentTemplate : public AssetTest {};

TEST_F(EveryComponentTemplate, WritesEveryFieldAndLoadsWithoutAnError) {
    std::ifstream in(std::string(TEST_ASSETS_DIR) + "/" + kEveryComponent);
    // Exceptions are left on: a file that is absent or malformed makes parse throw, which fails
    // the test. Comments in the file are skipped.
    const engine::Json doc = engine::Json::parse(in, nullptr, true, /*ignore_comments=*/true);
    std::map<std::string, std::set<std::string>> written;
    collectWritten(doc, written);
    for (const Placeable& p : kPlaceable) {
        SCOPED_TRACE(p.type);
        // Checked before the map is indexed, since operator[] would quietly add an empty entry for
        // a type that was never placed.
        ASSERT_TRUE(written.contains(p.type)) << "not placed";
        for (const char* f : p.fields) EXPECT_TRUE(written[p.type].contains(f)) << f;
    }

    assets().setRoot(TEST_ASSETS_DIR);
    // The same file now goes through the real loader; the raw pass above only proved which names
    // it writes, not that their values are accepted.
    auto t = load(kEveryComponent);
    ASSERT_TRUE(t);
    engine::SceneObject* root = t->instantiate(rt);
    ASSERT_TRUE(root);
    // Three steps of 0.02 s let the components start and update, so errors raised there count as
    // well as loading errors.
    rt.runFrames(3, 0.02f);
    EXPECT_EQ(errorLines(), 0) << errorText();

    // The values arrive where they belong, and each build answers to its own name.
    // A loose piece leaves its parent for the scene's top when it starts on the ground.
    auto* gold = rt.findFirst<Tamsel::GoldItem>();
    ASSERT_TRUE(gold);
    EXPECT_EQ(gold->bounce.keys.size(), 2u);
    EXPECT_FLOAT_EQ(gold->curve.evaluate(0), 0.2f);
    EXPECT_FLOAT_EQ(gold->curve.evaluate(0.99f), 0.2f) << "a null tangent makes a step";
    // The leading :: picks the game's own class; Tamsel::EasyCharacterMove below is a different
    // type under the same short name, and each object must carry its own.
    auto* hero = root->transform().findChild("Hero")->object().getComponent<::EasyCharacterMove>();
    auto* walker =
        root->transform().findChild("Walker")->object().getComponent<Tamsel::EasyCharacterMove>();
    ASSERT_TRUE(hero && walker);
    EXPECT_EQ(hero->OrientationMethod, Tamsel::OrientationMethod::TowardsMovement);
    EXPECT_EQ(walker->BonusOrientationMethod,
              Tamsel::BonusOrientationMethod::TowardsGroundSlopeAndGravity);
    auto* follower = root->getComponentInChildren<Tamsel::CameraFollowerCenter>();
    ASSERT_TRUE(follower);
    EXPECT_TRUE(follower->toggle && follower->moveToggle);
    auto* input = root->getComponentInChildren<Tamsel::PlayerCharacterInputManager>();
    ASSERT_TRUE(input);
    EXPECT_EQ(input->type, Tamsel::PlayerCharacterInputSystemType::Easy);
    EXPECT_EQ(input->targetMove.get(), walker);
    EXPECT_FLOAT_EQ(root->getComponentInChildren<Tamsel::CloseShotCamera>()->close, 3);
}

// One broken field and the error line it must cause. The field is a ready piece of JSON pasted
// into a template, path names the spot in it, and reason need only occur somewhere in the line.
struct BadValue {
    std::string type;
    std::string field;  // "name": value
    std::string path;   // under /components/0/fields/
    std::string reason;
};

TEST_F(EveryComponentTemplate, EachBadValueGetsItsErrorLineAndTheRestLoads) {
    // The cases cover malformed curves, wrong value types, unknown enum names and references that
    // find nothing or the wrong thing; a curve error names the key by index, as in bounce/keys/0.
    const std::vector<BadValue> cases = {
        {"GoldItem", R"("curve": "smooth")", "curve", "a curve is {\"keys\""},
        {"GoldItem", R"("bounce": {"keys": [{"time": 0}]})", "bounce/keys/0",
         "a curve key needs \"value\""},
        {"GoldItem", R"("curve": {"keys": [{"time": "soon", "value": 1}]})", "curve/keys/0/time",
         "expected a number, got a string"},
        {"GoldItem", R"("bounce": {"keys": [{"time": 0, "value": 1, "ease": 2}]})", "bounce/keys/0",
         "unknown key \"ease\" in a curve key"},
        {"Tamsel.EasyCharacterMove", R"("OrientationMethod": "Sideways")", "OrientationMethod",
         "\"Sideways\" is not a value of OrientationMethod (TowardsCamera, TowardsMovement)"},
        {"EasyCharacterMove", R"("BonusOrientationMethod": "Upright")", "BonusOrientationMethod",
         "is not a value of BonusOrientationMethod"},
        {"PlayerCharacterInputManager", R"("type": "Gamepad")", "type",
         "is not a value of PlayerCharacterInputSystemType"},
        {"CameraFollowerCenter", R"("moveToggle": "#nobody")", "moveToggle",
         "nothing in this file has the id \"nobody\""},
        {"CameraFollowerCenter", R"("toggle": "/")", "toggle",
         "has no component of the field's type"},
        {"EasyCharacterTargetControler", R"("closeDistance": "near")", "closeDistance",
         "expected a number, got a string"},
    };
    for (const BadValue& c : cases) {
        SCOPED_TRACE(c.type + " " + c.field);
        // Every case writes the same t.json, so the earlier template has to be dropped before the
        // next load.
        assets().clear();
        // For the first case the component becomes {"type": "GoldItem", "fields": {"curve":
        // "smooth"}}; the child Kept is there to show that the rest of the tree still loads.
        write("t.json", R"({"name": "Root", "components": [{"type": ")" + c.type +
                            R"(", "fields": {)" + c.field +
                            R"(}}], "children": [{"name": "Kept"}]})");
        // Cleared before loading, not after, so that lines from loading and from instantiating are
        // both counted.
        cap->clear();
        auto t = load("t.json");
        ASSERT_TRUE(t);
        engine::SceneObject* root = t->instantiate(rt);
        ASSERT_TRUE(root && root->transform().findChild("Kept"));
        // The types in the cases must be registered, since the lookup result is used directly.
        const std::type_index placed = engine::TypeRegistry::instance().find(c.type)->type;
        bool found = false;
        // typeid on the dereferenced component gives its dynamic type, which must match exactly; a
        // base class would not do.
        for (const auto& comp : root->components())
            found |= std::type_index(typeid(*comp)) == placed;
        EXPECT_TRUE(found) << "the component is placed, the bad field left at its default";

        // Exactly one line: a bad value may neither pass silently nor be reported twice.
        ASSERT_EQ(errorLines(), 1) << errorText();
        const std::string& line = cap->lines().front().text;
        // rfind with start 0 can match only at the beginning, so this is a prefix test: the first
        // case needs "t.json: /components/0/fields/curve: " at the front.
        EXPECT_EQ(line.rfind("t.json: /components/0/fields/" + c.path + ": ", 0), 0u) << line;
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;
        rt.destroyImmediate(root);
    }
}

}  // namespace
