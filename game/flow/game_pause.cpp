/*
 * Turns pause events into a time scale of 0 or 1. paused_ remembers the last request, so repeats
 * change nothing.
 */
#include "game/flow/game_pause.h"

#include "engine/assets/registrar.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "toolkit/flow/event_manager.h"

namespace {
const auto kRegistration = engine::Registrar<GamePause>("GamePause");
}  // namespace

void GamePause::onCreate() {
    Tamsel::EventManager::GamePause.add([this](bool paused) { SetPaused(paused); }, this);
}

void GamePause::onDestroy() {
    // Only a pause still in force is undone, so a time scale set elsewhere is left alone.
    if (paused_) runtime().time().timeScale = 1;
}

void GamePause::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    runtime().time().timeScale = paused ? 0.0f : 1.0f;
    engine::Log::info(paused ? "Game paused" : "Game resumed");
}
