#include "game/flow/level_reload.h"

#include "engine/assets/assets.h"
#include "engine/assets/object_template.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "game/character/player_controller.h"
#include "game/movement/easy_character_controller.h"
#include "toolkit/core/transform_extensions.h"
#include "toolkit/flow/level_controller_puzzle.h"

namespace play {

namespace {

std::vector<std::string> errorLines(const engine::CaptureLogSink& sink) {
    std::vector<std::string> out;
    for (const auto& line : sink.lines()) {
        if (line.level == engine::LogLevel::Error) out.push_back(line.text);
    }
    return out;
}

}  // namespace

LevelReload ReloadCurrentLevel(engine::Runtime& rt) {
    LevelReload result;
    Tamsel::LevelControllerPuzzle* levels = Tamsel::LevelControllerPuzzle::instance.get();
    const Tamsel::LevelItemPuzzle* current = levels ? levels->CurrentLevel() : nullptr;
    if (!current || !current->levelTemplate || current->levelTemplate->path().empty()) {
        result.errors.push_back("reload: no level file is being played");
        engine::Log::error(result.errors.back());
        return result;
    }
    result.file = current->levelTemplate->path();

    // Everything is read again, so templates the level places are fresh too; the level list
    // keeps its own copy of the old template until the new one is known to be good.
    engine::Assets& assets = rt.system<engine::Assets>();
    assets.clear();
    std::shared_ptr<const engine::ObjectTemplate> fresh;
    {
        engine::ScopedLogCapture capture;
        fresh = assets.loadTemplate(result.file);
        result.errors = errorLines(*capture);
    }
    if (!fresh || !result.errors.empty()) {
        if (result.errors.empty()) result.errors.push_back(result.file + ": cannot be loaded");
        engine::Log::error("reload: " + result.file + " has errors; the level is kept as it was");
        return result;
    }

    const std::shared_ptr<const engine::ObjectTemplate> old = current->levelTemplate;
    for (auto& entry : levels->levelList) {
        if (entry.levelTemplate == old) entry.levelTemplate = fresh;
    }
    // The scene stays, so the players of the old build go first: the build births a new one.
    if (auto* driver = EasyCharacterController::Instance()) driver->Character(nullptr);
    if (auto* players = PlayerController::Instance()) {
        Tamsel::TamselExtensions::Clear(players->transform());
    }
    {
        engine::ScopedLogCapture capture;
        levels->BuildLevel();
        result.errors = errorLines(*capture);
    }
    result.rebuilt = true;
    engine::Log::info("reload: " + result.file + " rebuilt");
    return result;
}

}  // namespace play
