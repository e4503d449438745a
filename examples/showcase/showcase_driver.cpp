/*
 * Runs an endless match on the scene's widgets from one per-frame update. The first update joins
 * the characters to the score table and starts round one. While a round is on, three clocks
 * trigger score changes, hits and button presses; in the break between rounds they stand still and
 * a break clock counts towards the next round. A round ends when the timer widget calls back, so
 * without a timer the first round simply goes on. Random choices share one generator, so adding,
 * removing or reordering a draw changes the rest of the run.
 */
#include "examples/showcase/showcase_driver.h"

#include <string>

#include "engine/assets/registrar.h"
#include "engine/core/log.h"
#include "engine/ui/pointer_events.h"
#include "toolkit/score/score_manager.h"

namespace Tamsel::showcase {

namespace {
const auto kDriver = engine::Registrar<ShowcaseDriver>("ShowcaseDriver")
                         .field("player", &ShowcaseDriver::player)
                         .field("rivals", &ShowcaseDriver::rivals)
                         .field("board", &ShowcaseDriver::board)
                         .field("timer", &ShowcaseDriver::timer)
                         .field("healthBar", &ShowcaseDriver::healthBar)
                         .field("buttons", &ShowcaseDriver::buttons)
                         .field("roundTime", &ShowcaseDriver::roundTime)
                         .field("scoreInterval", &ShowcaseDriver::scoreInterval)
                         .field("damageInterval", &ShowcaseDriver::damageInterval)
                         .field("skillInterval", &ShowcaseDriver::skillInterval)
                         .field("breakTime", &ShowcaseDriver::breakTime)
                         .field("seed", &ShowcaseDriver::seed);

void say(const std::string& line) {
    engine::Log::info("showcase: " + line);
}

// What the event system would deliver for a press of the pointer on the object.
template <class Receiver, class Call>
void deliver(engine::SceneObject& o, Call call) {
    const engine::ui::PointerEvent e;
    for (Receiver* r : o.getComponents<Receiver>()) call(*r, e);
}
}  // namespace

void ShowcaseDriver::onStart() {
    // The seed field may be set after construction, so the generator is rebuilt here and replaces
    // the one made from the in-class 7.
    random_ = SeededRandom(seed);
}

bool ShowcaseDriver::Every(float& clock, float interval) {
    clock += time().deltaTime;
    if (interval <= 0 || clock < interval) return false;
    // Subtracting keeps the remainder, so the average rate holds: with an interval of 0.6, a clock
    // at 0.61 fires and goes on from 0.01. After a long frame the backlog is paid off at one
    // firing per call. An interval of zero or less never fires, which for breakTime means that no
    // further round starts.
    clock -= interval;
    return true;
}

void ShowcaseDriver::onUpdate() {
    // Joining waits for the first frame, when the board listens already.
    if (!joined_) {
        joined_ = true;
        ScoreManager* table = ScoreManager::Instance();
        if (engine::Transform* p = player.get()) table->Join(p, true, {0.2f, 0.45f, 1, 1}, 0);
        for (auto& r : rivals) {
            if (engine::Transform* t = r.get()) table->Join(t, false, {1, 0.3f, 0.3f, 1}, 0);
        }
        if (UIHealthBar* bar = healthBar.get()) bar->Set(health_);
        StartRound();
    }
    // A negative releaseIn_ means that no button is held. This stands before the playing_ check so
    // that a button pressed just before the round ends is still released during the break.
    if (releaseIn_ >= 0 && (releaseIn_ -= time().deltaTime) < 0) ReleaseButton();
    if (!playing_) {
        if (Every(breakClock_, breakTime)) StartRound();
        return;
    }
    if (Every(scoreClock_, scoreInterval)) ChangeAScore();
    if (Every(damageClock_, damageInterval)) HitPlayer();
    if (Every(skillClock_, skillInterval)) PressButton();
}

void ShowcaseDriver::StartRound() {
    ++round_;
    playing_ = true;
    // Drops the remainder that Every left behind, so each break is counted from zero.
    breakClock_ = 0;
    say("round " + std::to_string(round_) + " starts");
    if (UIScoreListView* b = board.get()) b->SetUp();
    // The timer keeps the callback for the length of the round, so it captures a handle and checks
    // it instead of trusting a raw this.
    engine::Handle<ShowcaseDriver> self(this);
    if (UITimerView* t = timer.get()) {
        t->SetUp(
            roundTime,
            [self] {
                if (ShowcaseDriver* d = self.get()) d->EndRound();
            },
            true);
    }
}

void ShowcaseDriver::EndRound() {
    playing_ = false;
    PlayerScore* you = nullptr;
    // The ranking is zero-based and fills in you; if you stays null the place is not used.
    const int place = ScoreManager::Instance()->GetPlayerRanking(you);
    std::vector<PlayerScore*> order = ScoreManager::Instance()->TopList();
    std::string line = "round " + std::to_string(round_) + " over";
    if (!order.empty() && order.front()->player) {
        line += ": ";
        line += order.front()->player->object().name();
        line += " wins with ";
        line += std::to_string(order.front()->score);
    }
    if (you) {
        line += "; you are ";
        line += std::to_string(place + 1);
        line += " of ";
        line += std::to_string(order.size());
    }
    say(line);
    if (UIScoreListView* b = board.get()) b->EndShow();
}

void ShowcaseDriver::ChangeAScore() {
    const int count = static_cast<int>(rivals.size()) + 1;
    const int who = random_.Next(count);
    // Draw 0 is the player and draws 1 to n are rivals[0] to rivals[n - 1]; this relies on
    // Next(count) staying below count.
    engine::Transform* t = who == 0 ? player.get() : rivals[static_cast<size_t>(who - 1)].get();
    if (!t) return;
    const int delta = random_.Next(-4, 13);
    if (delta == 0) return;
    ScoreManager* table = ScoreManager::Instance();
    if (delta > 0) {
        table->AddScore(t, delta);
    } else {
        table->SubScore(t, -delta);
    }
    std::string line = "score " + t->object().name();
    // A negative number brings its own minus sign, so only a gain needs one added: 5 logs as "+5"
    // and -3 as "-3", though SubScore was given 3.
    line += delta > 0 ? " +" : " ";
    line += std::to_string(delta);
    say(line);
}

void ShowcaseDriver::HitPlayer() {
    UIHealthBar* bar = healthBar.get();
    if (!bar) return;
    health_ -= static_cast<float>(random_.Next(8, 30));
    // The refill comes before the bar is told, so the bar is never sent zero or less: 12 minus a
    // hit of 20 gives -8, and the bar gets 100.
    if (health_ <= 0) {
        say("you are knocked out and get up again");
        health_ = 100;
    }
    bar->ChangeHealth(health_, false);
    say("health " + std::to_string(static_cast<int>(health_)));
}

void ShowcaseDriver::PressButton() {
    if (buttons.empty()) return;
    // The counter only grows and the remainder picks the button, so two buttons alternate; the
    // empty check above also prevents a division by zero. A button that is gone still uses up its
    // turn.
    engine::SceneObject* b = buttons[nextButton_++ % buttons.size()].get();
    if (!b) return;
    say(b->name() + " button pressed");
    deliver<engine::ui::PointerEnterReceiver>(*b,
                                              [](auto& r, const auto& e) { r.onPointerEnter(e); });
    deliver<engine::ui::PointerClickReceiver>(*b,
                                              [](auto& r, const auto& e) { r.onPointerClick(e); });
    pressed_ = b;
    // Only one release can be pending, so skillInterval has to stay longer than this for each
    // press to get its exit event.
    releaseIn_ = 0.6f;
}

void ShowcaseDriver::ReleaseButton() {
    releaseIn_ = -1;
    if (engine::SceneObject* b = pressed_.get()) {
        deliver<engine::ui::PointerExitReceiver>(
            *b, [](auto& r, const auto& e) { r.onPointerExit(e); });
    }
    pressed_.reset();
}

}  // namespace Tamsel::showcase
