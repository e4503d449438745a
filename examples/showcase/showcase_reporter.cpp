/*
 * Turns the state of the widgets into log lines by comparing it with what was last seen. At the
 * start it subscribes to the "Show" events of the board and the timer; after that, each pass of
 * onAfterUpdate reads the widgets and the score table and logs only what has changed. It only
 * reads them, so it can be left out without altering the match.
 */
#include "examples/showcase/showcase_reporter.h"

#include "engine/assets/registrar.h"
#include "engine/core/log.h"
#include "engine/graph/graph_event_bus.h"
#include "toolkit/score/score_manager.h"
#include "toolkit/score/score_manager_ex.h"

namespace Tamsel::showcase {

namespace {
const auto kReporter = engine::Registrar<ShowcaseReporter>("ShowcaseReporter")
                           .field("board", &ShowcaseReporter::board)
                           .field("timer", &ShowcaseReporter::timer)
                           .field("healthBar", &ShowcaseReporter::healthBar)
                           .field("skill", &ShowcaseReporter::skill);

void say(const std::string& line) {
    engine::Log::info("showcase: " + line);
}
}  // namespace

void ShowcaseReporter::onStart() {
    if (UIScoreListView* b = board.get()) ListenForShow(&b->object());
    if (UITimerView* t = timer.get()) ListenForShow(&t->object());
}

void ShowcaseReporter::ListenForShow(engine::SceneObject* target) {
    auto& bus = runtime().system<engine::graph::GraphEventBus>();
    const std::string name = target->name();
    // The name is copied into the callback, which runs after this function has returned. The
    // subscription is stored so that it lives as long as the reporter.
    listening_.push_back(
        bus.listen("Show", target, this, [name](std::span<const engine::graph::Value> args) {
            // A "Show" without arguments, or whose first argument gives no bool, counts as a
            // request to hide.
            const bool show = !args.empty() && args[0].asBool().value_or(false);
            say(name + (show ? " shown" : " hidden"));
        }));
}

void ShowcaseReporter::onAfterUpdate() {
    ReportBoard();
    ReportTimer();
    ReportHealthBar();
    ReportSkill();
}

void ShowcaseReporter::ReportBoard() {
    UIScoreListView* b = board.get();
    if (!b) return;
    ScoreManager* table = ScoreManager::Instance();
    std::string line;
    auto add = [&](int place, const engine::Transform* who) {
        PlayerScore* entry = ScoreManagerEx::Find(table->Players(), who);
        if (!entry) return;
        if (!line.empty()) line += " | ";
        line += std::to_string(place + 1);
        line += ". ";
        line += who->object().name();
        line += " ";
        line += std::to_string(entry->score);
    };
    for (size_t i = 0; i < b->topList.size(); ++i) add(static_cast<int>(i), b->topList[i].get());
    PlayerScore* you = nullptr;
    const int place = table->GetPlayerRanking(you);
    // A player below the listed places is added at the end, as in "1. Ann 12 | 2. Bob 9 ... | 7.
    // You 3".
    if (you && !b->playerInTop) {
        line += " ...";
        add(place, you->player.get());
    }
    if (line == board_) return;
    board_ = line;
    say("board " + line);
}

void ShowcaseReporter::ReportTimer() {
    UITimerView* t = timer.get();
    if (!t || !t->text || t->text->text == clock_) return;
    // Stored even when nothing is logged below, so each new text is judged once.
    clock_ = t->text->text;
    // Every tenth second, and each of the pulsing last ones.
    const int left = static_cast<int>(t->timeHas);
    if (t->timeHas <= t->lastSecond) {
        say("clock " + clock_ + " (pulse)");
    } else if (left % 10 == 0 || !t->timeStart) {
        say("clock " + clock_);
    }
}

void ShowcaseReporter::ReportHealthBar() {
    UIHealthBar* bar = healthBar.get();
    if (!bar || !bar->cGroup) return;
    const float alpha = bar->cGroup->alpha;
    // The state flips only at the ends of a fade: up at full alpha, away at zero. At 0.5 it keeps
    // its old value, so a fade in progress logs nothing.
    const bool shown = barShown_ ? alpha > 0 : alpha >= 1;
    if (shown == barShown_) return;
    barShown_ = shown;
    say(shown ? "health bar up" : "health bar faded away");
}

void ShowcaseReporter::ReportSkill() {
    UISkillCD* s = skill.get();
    if (!s || s->InCDing() == cooling_) return;
    cooling_ = s->InCDing();
    say(cooling_ ? "skill cooling down" : "skill ready");
}

}  // namespace Tamsel::showcase
