#include "examples/carry/carry_scene.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/ui/text.h"
#include "examples/carry/carry_walker.h"
#include "toolkit/carry/gold/gold_bag.h"
#include "toolkit/unlock/unlock_area.h"

using namespace engine;

TEST(CarryShowcase, TheCarrierCollectsTheGoldAndPaysBothAreasOpen) {
    ScopedLogCapture cap;
    Log::setConsoleEnabled(false);
    Runtime rt;
    ASSERT_TRUE(buildCarryScene(rt));
    ASSERT_EQ(rt.activeScene().name(), "carry");
    rt.runSeconds(25, 1.0f / 30);
    Log::setConsoleEnabled(true);

    auto has = [&](const std::string& text) {
        for (const auto& line : cap->lines()) {
            if (line.text.find(text) != std::string::npos) return true;
        }
        return false;
    };
    EXPECT_TRUE(has("carry: bag holds 24")) << "every piece was collected";
    EXPECT_TRUE(has("carry: AreaAGate unlocked"));
    EXPECT_TRUE(has("carry: AreaBGate unlocked")) << "the next area was shown and paid";
    EXPECT_TRUE(has("carry: reached stop 3"));
    auto* bag = rt.findFirst<Tamsel::GoldBag>();
    ASSERT_NE(bag, nullptr);
    ASSERT_NE(rt.find("BagCount"), nullptr);
    EXPECT_EQ(bag->MyStuff().size(), 4u) << "two prices of ten, paid one piece a tenth";
    EXPECT_EQ(rt.find("BagCount")->getComponent<ui::Text>()->text, "4");
    EXPECT_EQ(rt.find("AreaA"), nullptr) << "a paid area shrinks away and is deactivated";
    EXPECT_EQ(rt.find("AreaB"), nullptr);
    for (const auto& line : cap->lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}
