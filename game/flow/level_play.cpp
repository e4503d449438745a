/*
 * Offers graphs four operations: the birth position, the level's number, its goal and the text of
 * the win panel. onStart remembers the index and the table size, because a win moves the
 * controller's index before the panel is filled. ShowWin works from that memory, while ShowLabel
 * reads the controller directly. ShowGoal and BornPosition search the level under GameManager's
 * map, so they need it built first.
 */
#include "game/flow/level_play.h"

#include "engine/assets/registrar.h"
#include "engine/core/log.h"
#include "engine/graph/object_path.h"
#include "engine/graph/operation_registry.h"
#include "engine/ui/text.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_goal.h"
#include "toolkit/core/transform_extensions.h"
#include "toolkit/flow/level_controller_puzzle.h"

namespace {
const auto kRegistration = engine::Registrar<LevelPlay>("LevelPlay");
const engine::graph::OperationRegistrar kBornPosition("Level.BornPosition",
                                                      &LevelPlay::BornPosition);
const engine::graph::OperationRegistrar kShowLabel("Level.ShowLabel", &LevelPlay::ShowLabel,
                                                   {"label"});
const engine::graph::OperationRegistrar kShowGoal("Level.ShowGoal", &LevelPlay::ShowGoal,
                                                  {"label"});
const engine::graph::OperationRegistrar kShowWin("Level.ShowWin", &LevelPlay::ShowWin, {"panel"});

void setText(engine::SceneObject& root, std::string_view path, const std::string& value) {
    // A missing path or text component is skipped silently, so a panel without one of the parts
    // still gets the others.
    engine::SceneObject* o = engine::graph::findObjectByPath(root, path);
    auto* text = o ? o->getComponent<engine::ui::Text>() : nullptr;
    if (text) text->text = value;
}
}  // namespace

void LevelPlay::onStart() {
    // The level controller restored the progress on creation; a win moves it on, so the
    // level in play is remembered before that.
    if (Tamsel::LevelControllerPuzzle* levels = Tamsel::LevelControllerPuzzle::instance.get()) {
        levelInPlay_ = levels->levelIndex;
        tableSize_ = static_cast<int>(levels->levelList.size());
    }
}

bool LevelPlay::LastOfTable() const {
    // Indexes start at 0: in a table of 5 levels, index 4 is the last. An empty table has no last
    // level.
    return tableSize_ > 0 && levelInPlay_ == tableSize_ - 1;
}

void LevelPlay::ShowGoal(engine::SceneObject* label) {
    auto* text = label ? label->getComponent<engine::ui::Text>() : nullptr;
    GameManager* manager = GameManager::Instance();
    engine::Transform* map = manager ? manager->map.get() : nullptr;
    if (!text || !map) return;
    auto* goal = map->object().getComponentInChildren<LevelGoal>();
    // A level without a goal clears the label, so no text from an earlier level stays on it.
    text->text = goal ? goal->goal : std::string();
}

void LevelPlay::ShowWin(engine::SceneObject* panel) {
    if (!panel) return;
    // Both branches write the same three texts, so a panel used again keeps nothing from its last
    // showing.
    if (LastOfTable()) {
        setText(*panel, "Card/Title", "Table cleared!");
        setText(*panel, "Card/Body",
                "You have solved every level. They come again now, in a new order.");
        setText(*panel, "NextButton/Label", "Play on");
        return;
    }
    // The remembered index 0 reads "Level 1 cleared!"; the controller's index may already belong
    // to the next level.
    setText(*panel, "Card/Title", "Level " + std::to_string(levelInPlay_ + 1) + " cleared!");
    setText(*panel, "Card/Body", "Well done. On to the next one.");
    setText(*panel, "NextButton/Label", "Next");
}

engine::Vec3 LevelPlay::BornPosition() {
    GameManager* manager = GameManager::Instance();
    engine::Transform* map = manager ? manager->map.get() : nullptr;
    engine::Transform* place =
        map ? Tamsel::TamselExtensions::FindChildByName(*map, "BornPlace") : nullptr;
    if (!place) {
        engine::Log::error("LevelPlay: the level under \"Map\" has no \"BornPlace\"");
        // The origin is returned on failure, which a caller cannot tell from a real birth place
        // there; only the log shows it. GameManager falls back to the level's root instead.
        return engine::Vec3(0);
    }
    return place->position();
}

void LevelPlay::ShowLabel(engine::SceneObject* label) {
    auto* text = label ? label->getComponent<engine::ui::Text>() : nullptr;
    Tamsel::LevelControllerPuzzle* levels = Tamsel::LevelControllerPuzzle::instance.get();
    if (!text || !levels) return;
    // Index 2 is shown as "Level 3". After a win this may already name the next level, so it suits
    // the label during play.
    text->text = "Level " + std::to_string(levels->levelIndex + 1);
}
