/*
 * Plays the showcase match headless and judges it mostly by what it logs. The widgets report their
 * changes as log lines, so after 36 simulated seconds the test looks for each expected message and
 * then checks the driver, the scores and the board directly.
 */
#include "examples/showcase/showcase_scene.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/ui/opacity_group.h"
#include "examples/showcase/showcase_driver.h"
#include "toolkit/score/score_manager.h"
#include "toolkit/score/ui_score_list_view.h"

using namespace engine;

namespace {
// Counts lines, not occurrences: a line that holds the text twice still adds one.
int linesWith(ScopedLogCapture& cap, std::string_view text) {
    int n = 0;
    for (const auto& line : cap->lines()) n += line.text.find(text) != std::string::npos;
    return n;
}
}  // namespace

// Another scene's name must return false and leave the runtime with no scene loaded.
TEST(Showcase, OnlyItsOwnNameIsBuilt) {
    Runtime rt;
    EXPECT_FALSE(buildShowcaseScene(rt, "main"));
    EXPECT_EQ(rt.sceneLoadCount(), 0);
}

TEST(Showcase, AMatchPlaysHeadlessAndEveryWidgetReportsItsChanges) {
    ScopedLogCapture cap;
    Log::setConsoleEnabled(false);
    Runtime rt;
    ASSERT_TRUE(buildShowcaseScene(rt, "showcase"));
    ASSERT_EQ(rt.activeScene().name(), "showcase");
    // Round 1 ends at 30 s and the break at 33 s, so the run stops about 3 s into round 2.
    rt.runSeconds(36, 1.0f / 30);
    Log::setConsoleEnabled(true);

    auto* driver = rt.findFirst<Tamsel::showcase::ShowcaseDriver>();
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(driver->Round(), 2) << "a 30 s round, a 3 s break, the next round";
    EXPECT_EQ(Tamsel::ScoreManager::Instance()->Players().size(), 7u);
    auto* board = rt.findFirst<Tamsel::UIScoreListView>();
    EXPECT_EQ(board->playerList.size(), 7u);
    // All seven players are in the list, but the top list is cut at five.
    EXPECT_EQ(board->topList.size(), 5u);
    EXPECT_NEAR(board->getComponent<ui::OpacityGroup>()->alpha, 1, 1e-4f) << "shown by its graph";

    for (const char* line :
         {"showcase: round 1 starts", "showcase: Board shown", "showcase: Timer shown",
          "showcase: board 1. ", "showcase: clock 00:30", "(pulse)", "showcase: health bar up",
          "showcase: health bar faded away", "showcase: skill cooling down",
          "showcase: skill ready", "showcase: Emote button pressed", "showcase: round 1 over",
          "showcase: Board hidden", "showcase: round 2 starts"}) {
        // Only presence is checked here; the order of the messages is not.
        EXPECT_GE(linesWith(cap, line), 1) << line;
    }
    EXPECT_EQ(linesWith(cap, "(pulse)"), 10);
    EXPECT_GE(linesWith(cap, "showcase: score "), 40);
    for (const auto& line : cap->lines()) {
        // Stricter than looking for errors: a single warning fails the test too.
        EXPECT_EQ(line.level, LogLevel::Info) << line.text;
    }
}
