/*
 * Builds characters from JSON templates and checks that the settings written there reach the
 * motor, the puppet and the scare collider. The first template is valid and must apply without a
 * reported problem. The second mixes bad values with a good one, and must still give a working
 * character while each bad value is reported with its file and its path inside it. In both, the
 * settings come from the text and the frames run afterwards let the puppet build from them.
 */
#include <gtest/gtest.h>

#include "engine/anim/puppet/puppet.h"
#include "engine/assets/assets.h"
#include "engine/assets/object_template.h"
#include "engine/motor/character_motor.h"
#include "engine/physics/sphere_collider.h"
#include "game/character/player_body.h"
#include "tests/game/game_fixture.h"

using namespace engine;
using namespace gametest;

TEST(CharacterRig, TheMotorPuppetAndScareSettingsComeFromTheTemplate) {
    GameScene g;
    g.floor();
    auto ghost = g.rt.system<Assets>().templateFromText(R"({"name": "Ghost", "components": [
        {"type": "CharacterRig", "fields": {"isGhost": true, "prefixName": "UnboundState",
            "motorSettings": {"capsuleRadius": 0.3, "maxStepHeight": 0.2},
            "puppetSettings": {"drag": 0.6, "settleTime": 2, "muscles": [
                {"bone": "Hips", "shape": "Box", "mass": 30},
                {"bone": "Head", "parent": "Hips", "endBone": "HeadTopEnd", "radius": 0.12}]},
            "scareRadius": 0.7, "scareCenter": [0, 1, 0]}}]})",
                                                        "ghost.json");
    ASSERT_TRUE(ghost);
    Character c = CharacterOf(*ghost->instantiate(g.rt));
    // Everything below reads through these two pointers, so the test stops here if the rig did not
    // make them.
    ASSERT_TRUE(c.motor && c.puppet);
    const CharacterMotorSettings& motor = c.motor->settings();
    EXPECT_FLOAT_EQ(motor.capsuleRadius, 0.3f);
    EXPECT_FLOAT_EQ(motor.maxStepHeight, 0.2f);
    EXPECT_FLOAT_EQ(motor.capsuleHeight, 1.8f);  // what the file leaves alone stays the rig's
    EXPECT_FLOAT_EQ(c.puppet->settings.drag, 0.6f);
    EXPECT_FLOAT_EQ(c.puppet->settings.settleTime, 2.0f);
    ASSERT_EQ(c.puppet->settings.muscles.size(), 2u);
    // Bones are written as names in the file and must arrive as HumanBone values; entry 1 is the
    // head, hung from the hips.
    EXPECT_EQ(c.puppet->settings.muscles[1].parent, HumanBone::Hips);
    EXPECT_EQ(c.puppet->settings.muscles[1].endBone, HumanBone::HeadTopEnd);
    EXPECT_FLOAT_EQ(c.puppet->settings.muscles[0].mass, 30.0f);
    // The scare radius shows up as a sphere collider on the body object itself.
    auto* scare = c.bodyObject->getComponent<SphereCollider>();
    ASSERT_TRUE(scare);
    EXPECT_FLOAT_EQ(scare->radius(), 0.7f);
    // The body has to be active for the frames that follow to build its puppet.
    c.bodyObject->setActive(true);
    g.frames(5);  // the puppet builds its two muscles
    EXPECT_TRUE(g.problems().empty());
}

TEST(CharacterRig, ABadSettingIsReportedWithItsPlaceAndTheRestStillApplies) {
    GameScene g;
    auto player = g.rt.system<Assets>().templateFromText(R"({"name": "Player", "components": [
        {"type": "CharacterRig", "fields": {"prefixName": "UnboundState",
            "motorSettings": {"capsuleRadius": "wide", "mass": 80},
            "puppetSettings": {"muscles": [{"bone": "Tail"}]}}}]})",
                                                         "odd_player.json");
    ASSERT_TRUE(player);
    Character c = CharacterOf(*player->instantiate(g.rt));
    ASSERT_TRUE(c.motor);
    g.frames(5);  // the puppet builds from what was left of its muscles
    // The word in place of a number is dropped and the radius stays at 0.25, while the mass beside
    // it in the same block is still taken.
    EXPECT_FLOAT_EQ(c.motor->settings().capsuleRadius, 0.25f);
    EXPECT_FLOAT_EQ(c.motor->settings().mass, 80.0f);
    // Problems may come in any order and among others, so each flag is gathered over the whole
    // list. File name and path must stand in the same message to count.
    bool radius = false, bone = false;
    for (const std::string& p : g.problems()) {
        radius |= p.find("odd_player.json") != std::string::npos &&
                  p.find("motorSettings/capsuleRadius") != std::string::npos;
        // The 0 is the place in the muscle list, so the message leads to the very entry that names
        // the unknown bone.
        bone |= p.find("odd_player.json") != std::string::npos &&
                p.find("muscles/0/bone") != std::string::npos;
    }
    EXPECT_TRUE(radius);
    EXPECT_TRUE(bone);
}
