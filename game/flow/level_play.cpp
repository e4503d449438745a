#include "game/flow/level_play.h"

#include "engine/assets/registrar.h"
#include "engine/core/log.h"
#include "engine/graph/operation_registry.h"
#include "engine/ui/text.h"
#include "game/flow/game_manager.h"
#include "toolkit/core/transform_extensions.h"
#include "toolkit/flow/level_controller_puzzle.h"

namespace {
const auto kRegistration = engine::Registrar<LevelPlay>("LevelPlay");
const engine::graph::OperationRegistrar kBornPosition("Level.BornPosition",
                                                      &LevelPlay::BornPosition);
const engine::graph::OperationRegistrar kShowLabel("Level.ShowLabel", &LevelPlay::ShowLabel,
                                                   {"label"});
}  // namespace

engine::Vec3 LevelPlay::BornPosition() {
    GameManager* manager = GameManager::Instance();
    engine::Transform* map = manager ? manager->map.get() : nullptr;
    engine::Transform* place =
        map ? Tamsel::TamselExtensions::FindChildByName(*map, "BornPlace") : nullptr;
    if (!place) {
        engine::Log::error("LevelPlay: the level under \"Map\" has no \"BornPlace\"");
        return engine::Vec3(0);
    }
    return place->position();
}

void LevelPlay::ShowLabel(engine::SceneObject* label) {
    auto* text = label ? label->getComponent<engine::ui::Text>() : nullptr;
    Tamsel::LevelControllerPuzzle* levels = Tamsel::LevelControllerPuzzle::instance.get();
    if (!text || !levels) return;
    text->text = "Level " + std::to_string(levels->levelIndex + 1);
}
