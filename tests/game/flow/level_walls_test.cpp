/*
 * Loads a small level from JSON text twice, with its air walls on and off, and drives a character
 * forward for two seconds to show that the setting alone decides whether it stops at the floor's
 * edge.
 */
#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/assets/object_template.h"
#include "game/character/player_body.h"
#include "game/game_fixture.h"
#include "game/movement/easy_character_move.h"

using namespace engine;
using namespace gametest;

TEST(LevelWalls, ALevelFilesAirWallsHoldTheCharacterOnItsFloor) {
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "walled" : "open");
        GameScene g;
        // This collider reaches z = 15, well beyond the level's own floor, so in the open case the
        // character walks on past the edge instead of dropping.
        g.floor({0, 0, 0}, {30, 1, 30});
        auto level = g.rt.system<Assets>().templateFromText(
            R"({"name": "Walled",
                "components": [{"type": "PuzzleLevel", "fields": {
                  "floor": "/Floor", "autoAirWall": {"enabled": )" +
                std::string(enabled ? "true" : "false") + R"(, "airWallHeight": 2}}}],
                "children": [{"name": "Floor", "transform": {"position": [0, -0.5, 0], "scale": [6, 1, 6]}}]})",
            "walled.json");
        level->instantiate(g.rt);
        CharacterOptions options;
        options.prefix = "UnboundState";
        Character c = AssembleCharacter(g.rt, {0, 0.05f, 0}, options);
        g.frames(1);
        Tamsel::PlayerCharacterInputs ahead;
        ahead.MoveAxisForward = 1;
        c.move->SetInputs(ahead);
        g.seconds(2);
        // The level's floor is 6 long and centred on 0, so its edge lies at z = 3.
        const float z = c.bodyObject->transform().position().z;
        if (enabled) {
            EXPECT_NEAR(z, 3 - 0.25f, 0.05f);  // the wall's face less the capsule's radius
        } else {
            EXPECT_GT(z, 4);
        }
        EXPECT_TRUE(g.problems().empty());
    }
}
