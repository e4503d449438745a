/*
 * Checks how an unlock area collects its price from a walker inside it and then opens its target.
 * The area reads the price from the target at start, tries to take a portion every 0.1 s and
 * unlocks one interval after the last payment. Tests therefore build area and walker, step once
 * for the start, move the walker in and then measure. Further cases cover a shared currency store,
 * an interrupted payment, a chain of areas, a wait before charging and values read from JSON.
 */
#include "toolkit/unlock/unlock_area.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/assets.h"
#include "engine/assets/object_template.h"
#include "engine/core/log.h"
#include "tests/toolkit/unlock/trigger_fixture.h"
#include "toolkit/currency/currency_manager.h"
#include "toolkit/unlock/unlock_area_with_wait.h"
#include "toolkit/unlock/wait_trigger_on_stop.h"

namespace trigger_test {
namespace {

class UnlockAreaTest : public TriggerTest {
  protected:
    Tamsel::UnlockArea* unlockArea(int price, const std::string& name = "Area",
                                   const engine::Vec3& at = {0, 0, 0}) {
        engine::SceneObject* o = area(name, at);
        auto* target = rt.createObject(name + "Door")->addComponent<Target>();
        // Set before the first step, as the area asks for the price when it starts.
        target->price = price;
        auto* a = o->addComponent<Tamsel::UnlockArea>();
        a->layer = kMask;
        a->unlockTarget = &target->transform();
        return a;
    }
    static Target* target(Tamsel::UnlockPayment& a) {
        return a.unlockTarget->object().getComponent<Target>();
    }
};

struct PriceCase {
    int price;
    std::vector<int> payments;
    int unlockInterval;  // counted from the entry, one interval = 0.1 s
};

// A portion is a tenth of the price in whole numbers, at least 1, and the last is what remains.
// For 95 that is ten times 9, then 5, so eleven payments and an unlock at interval 12.
TEST_F(UnlockAreaTest, ThePriceIsTakenInTenthsAndTheAreaUnlocksOneIntervalAfterTheLast) {
    const std::vector<PriceCase> cases = {
        {100, std::vector<int>(10, 10), 11},
        {95, {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 5}, 12},
        {0, {}, 1},
        // A price below ten still takes at least one a time, so it can be paid.
        {5, {1, 1, 1, 1, 1}, 6},
    };
    float x = 0;
    for (const PriceCase& c : cases) {
        SCOPED_TRACE(c.price);
        // Areas lie 40 apart, at x = -40, -80 and so on, so payers of earlier cases stay out of
        // the later ones.
        const engine::Vec3 at{x -= 40, 0, 0};
        auto* a = unlockArea(c.price, "Area" + std::to_string(c.price), at);
        Walker* w = walker("Payer" + std::to_string(c.price));
        w->useManager = false;
        w->purse = 1000;
        step();
        EXPECT_EQ(a->unlockGold, c.price) << "read from the target at start";

        put(w->object(), at);
        step();
        const double took = timeUntil([&] { return a->unlock; });
        EXPECT_EQ(w->payments, c.payments);
        EXPECT_NEAR(took, 0.1 * c.unlockInterval, 0.03);
        EXPECT_EQ(target(*a)->unlockTimes.size(), 1u);
        EXPECT_EQ(a->payGold, c.price);
    }
}

TEST_F(UnlockAreaTest, PayingThroughTheStoreWhichRefusesWhatItCannotCover) {
    auto* store = rt.createObject("Currency")->addComponent<Tamsel::CurrencyManager>();
    store->myGold = 35;
    auto* a = unlockArea(100);
    Walker* w = walker("Payer");
    step();
    enter(*w);
    // 35 covers three portions of 10; the fourth is refused with 5 left, and 0.6 s leaves time for
    // more than one refusal.
    step(30);
    EXPECT_EQ(store->Gold(), 5);
    EXPECT_EQ(a->payGold, 30) << "refused portions change nothing";
    EXPECT_FALSE(a->unlock);

    // 5 + 100 gold less the seven missing portions of 10 leaves the 35 checked below.
    store->GetGold(100, 0);
    const double took = timeUntil([&] { return a->unlock; });
    // Seven more payments and the unlock interval, the first at the next interval boundary.
    EXPECT_GT(took, 0.69);
    EXPECT_LE(took, 0.81) << "the same portion is tried at every interval";
    EXPECT_EQ(store->Gold(), 35);
}

TEST_F(UnlockAreaTest, LeavingHalfwayKeepsWhatWasPaidAndReturningPaysTheRest) {
    auto* a = unlockArea(100);
    Walker* w = walker("Payer");
    w->useManager = false;
    w->purse = 100;
    step();
    enter(*w);
    step();
    step(27);  // 0.54 s: five payments
    leave(*w);
    // A second away would be enough for the other five portions, so a paid sum of 50 shows that
    // leaving stops the charging.
    step(50);
    EXPECT_EQ(a->payGold, 50);
    EXPECT_EQ(a->player.get(), nullptr);

    enter(*w);
    step();
    const double took = timeUntil([&] { return a->unlock; });
    EXPECT_NEAR(took, 0.6, 0.03) << "five more payments, then the unlock";
    EXPECT_EQ(w->purse, 0);
}

TEST_F(UnlockAreaTest, APaidAreaShowsTheNextAndShrinksAway) {
    auto* first = unlockArea(10, "First");
    const engine::Vec3 there{-40, 0, 0};
    auto* second = unlockArea(10, "Second", there);
    first->nextArea = second;
    second->object().setActive(false);
    Walker* w = walker("Payer");
    w->useManager = false;
    w->purse = 100;
    step();
    enter(*w);
    step();
    timeUntil([&] { return first->unlock; });
    EXPECT_TRUE(second->object().activeSelf());
    // 0.4 s gives the shrinking time to end, after which the area is switched off.
    step(20);
    EXPECT_FALSE(first->object().activeSelf());
    EXPECT_NEAR(first->transform().localScale().x, 0, 1e-4f);

    put(w->object(), there);
    step();
    timeUntil([&] { return second->unlock; });
    EXPECT_TRUE(second->unlock);
    // Both areas take 10 in portions of 1: 100 - 2 * 10 = 80.
    EXPECT_EQ(w->purse, 80) << "a paid area never charges again";
}

TEST_F(UnlockAreaTest, WithWaitChargesOnlyAfterTheWaitAndLeavingThenDoesNotStopIt) {
    engine::SceneObject* o = area("Area");
    auto* door = rt.createObject("Door")->addComponent<Target>();
    auto* a = o->addComponent<Tamsel::UnlockAreaWithWait>();
    a->layer = kMask;
    a->unlockTarget = &door->transform();
    Walker* w = walker("Payer");
    w->useManager = false;
    w->purse = 100;
    step();

    // Leaving before the wait is over never starts a payment.
    enter(*w);
    // 0.6 s is short of the one-second wait, and the 1.6 s outside would expose a wait that ran
    // on.
    step(30);
    leave(*w);
    step(80);
    EXPECT_TRUE(w->payments.empty());

    enter(*w);
    step();
    step(60);  // the wait fires at 1 s, a payment follows at 1.1 s
    EXPECT_EQ(a->unlockPerson.get(), static_cast<Tamsel::IUnlockPerson*>(w));
    leave(*w);
    const double took = timeUntil([&] { return a->unlock; });
    // 61 steps, or 1.22 s, passed before the timing began. One second of waiting, ten payments and
    // the unlock interval make 2.1 s.
    EXPECT_NEAR(1.22 + took, 2.1, 0.05);
    EXPECT_EQ(w->payments.size(), 10u);
}

}  // namespace
}  // namespace trigger_test

namespace trigger_test {
namespace {

TEST(UnlockAreaFile, AreasAndTriggersReadTheirEditorValues) {
    // Made before the runtime, so it captures from the runtime's creation on.
    engine::ScopedLogCapture cap;
    engine::Runtime rt;
    auto area = rt.system<engine::Assets>().templateFromText(R"({"name": "Pad", "components": [
        {"type": "UnlockArea", "fields": {"time": 2, "layer": 256}},
        {"type": "WaitTriggerOnStop", "fields": {"preTime": 0.5, "triggerOnce": true}},
        {"type": "UnlockAreaWithWait", "fields": {"waitTime": 3, "unlockTime": 4}}]})",
                                                             "pad.json");
    ASSERT_NE(area, nullptr);
    engine::SceneObject* pad = area->instantiate(rt);
    auto* unlock = pad->getComponent<Tamsel::UnlockArea>();
    ASSERT_NE(unlock, nullptr);
    EXPECT_FLOAT_EQ(unlock->time, 2);
    EXPECT_EQ(unlock->layer, 256u);
    auto* still = pad->getComponent<Tamsel::WaitTriggerOnStop>();
    EXPECT_FLOAT_EQ(still->preTime, 0.5f);
    EXPECT_TRUE(still->triggerOnce);
    auto* waiting = pad->getComponent<Tamsel::UnlockAreaWithWait>();
    EXPECT_FLOAT_EQ(waiting->waitTime, 3);
    EXPECT_FLOAT_EQ(waiting->unlockTime, 4);
    EXPECT_FALSE(cap->contains("rror")) << "no field is unknown";
}

}  // namespace
}  // namespace trigger_test
