/*
 * Keeps the player's place in a list of levels, carries it across runs in the settings store, and
 * asks the scene's builder to build the current entry. onCreate restores the index and the cleared
 * flag, and repeats the removal and shuffle if the list was already cleared. Build seeds the
 * generators and calls the builder; LevelUp advances and saves, reshaping the list when the index
 * passes its end. Only the index and the flag are stored, so each run derives the list order again
 * from the registered entries.
 */
#include "toolkit/flow/level_controller_puzzle.h"

#include <algorithm>

#include "engine/assets/assets.h"
#include "engine/assets/object_template.h"
#include "engine/assets/registrar.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/settings_store.h"
#include "toolkit/core/collection_extensions.h"

namespace Tamsel {

namespace {
constexpr const char* kLevelIndex = "levelIndex";
constexpr const char* kClearance = "Clearance";

const auto kLevelItemRegistration = engine::Registrar<LevelItemPuzzle>("LevelItemPuzzle")
                                        .field("levelname", &LevelItemPuzzle::levelname)
                                        .field("levelTemplate", &LevelItemPuzzle::levelTemplate)
                                        .field("seed", &LevelItemPuzzle::seed);

const auto kRegistration =
    engine::Registrar<LevelControllerPuzzle>("LevelControllerPuzzle")
        .field("debugOpen", &LevelControllerPuzzle::debugOpen)
        .field("deleteAll", &LevelControllerPuzzle::deleteAll)
        .field("loopLevel", &LevelControllerPuzzle::loopLevel)
        .field("passLevelOne", &LevelControllerPuzzle::passLevelOne)
        .field("remixLevel", &LevelControllerPuzzle::remixLevel)
        .field("OutLevelWhenClearance", &LevelControllerPuzzle::OutLevelWhenClearance)
        .field("fullFps", &LevelControllerPuzzle::fullFps)
        .field("gameCtrl", &LevelControllerPuzzle::gameCtrl)
        .field("levelIndex", &LevelControllerPuzzle::levelIndex)
        .field("levelList", &LevelControllerPuzzle::levelList);
}  // namespace

void LevelControllerPuzzle::onCreate() {
    auto& store = runtime().settings();
    if (deleteAll) store.deleteAll();
    const auto& screen = runtime().screen();
    engine::Log::info(std::to_string(screen.width) + " x " + std::to_string(screen.height) + " @ " +
                      std::to_string(screen.targetFrameRate > 0 ? screen.targetFrameRate : 60) +
                      "Hz");
    instance = this;
    // With deleteAll the wiped store is not consulted and levelIndex keeps its registered value;
    // otherwise a stored value below 1 becomes 0.
    if (!deleteAll) {
        int stored = store.getInt(kLevelIndex);
        levelIndex = stored >= 1 ? stored : 0;
    }
    Clearance = store.getInt(kClearance) > 0;
    if (!Clearance) return;
    DropOutLevels();
    ReloadLevels();
}

void LevelControllerPuzzle::onStart() {
    auto& screen = runtime().screen();
    screen.vSyncCount = 0;
    if (fullFps) screen.targetFrameRate = 60;
    screen.sleepTimeout = engine::ScreenSettings::kNeverSleep;
    engine::Log::setFilter(engine::LogLevel::Exception);
}

void LevelControllerPuzzle::DropOutLevels() {
    // Each removal shifts the later entries down: [0, 1] removes what stood at 0 and 2.
    for (int i : OutLevelWhenClearance) {
        if (i >= 0 && i < static_cast<int>(levelList.size()))
            levelList.erase(levelList.begin() + i);
    }
}

void LevelControllerPuzzle::ReloadLevels() {
    if (!remixLevel) return;
    // Clearance still false means the first completion, when the entries have not been dropped
    // yet; later calls only shuffle.
    if (!Clearance) DropOutLevels();
    levelList = TamselExtensions::Shuffle(std::as_const(levelList), Clearance ? 11 : 10, false);
}

void LevelControllerPuzzle::ClampLevelIndex() {
    // A stored index from a longer list would read past the end; keep it on the last level.
    const int count = static_cast<int>(levelList.size());
    if (count > 0 && levelIndex >= count) {
        engine::Log::warning("Level index " + std::to_string(levelIndex) +
                             " is beyond the level list of " + std::to_string(count) +
                             "; playing the last level");
        levelIndex = count - 1;
    }
    if (levelIndex < 0) levelIndex = 0;
}

// Clamps a local copy, so asking leaves levelIndex alone: index 7 of five levels gives entry 4.
// The pointer goes into levelList and must not be kept across an erase, shuffle or refill.
const LevelItemPuzzle* LevelControllerPuzzle::CurrentLevel() const {
    if (levelList.empty()) return nullptr;
    int i = std::clamp(levelIndex, 0, static_cast<int>(levelList.size()) - 1);
    return &levelList[static_cast<size_t>(i)];
}

void LevelControllerPuzzle::Build(bool editor) {
    if (levelList.empty()) {
        engine::Log::error("Put some level information");
        return;
    }
    ClampLevelIndex();
    const LevelItemPuzzle& entry = levelList[static_cast<size_t>(levelIndex)];
    // Rand follows the entry's own seed, so it moves with the entry when the list is shuffled,
    // while the engine's generator below follows the position in the list.
    Rand = SeededRandom(entry.seed);
    // The engine's generator too: a level's particles, shakes and picks must not depend on
    // the levels played before it in the same process.
    engine::Random::restart(static_cast<uint32_t>(levelIndex));
    engine::SceneObject* ctrl = gameCtrl.get();
    if (!ctrl) return;
    if (auto* builder = ctrl->getComponent<ILevelBuild>()) {
        LevelItemPuzzle copy = entry;  // the builder may reorder or replace the list
        // GameBuild receives no level, so the builder has to take what it needs from this call;
        // the copy ends with this block.
        builder->BeforeBuild(copy, editor);
        builder->GameBuild(editor);
    }
}

int LevelControllerPuzzle::LevelUp() {
    const int n = static_cast<int>(levelList.size());
    ++levelIndex;
    auto& store = runtime().settings();
    // The table cleared and the next level are one save.
    engine::SettingsStore::Batch save(store);
    if (levelIndex >= n) {
        // Reload before setting Clearance, which ReloadLevels reads: set earlier, the first
        // completion would skip the drop and shuffle with 11 instead of 10.
        ReloadLevels();
        Clearance = true;
        if (loopLevel) {
            levelIndex = passLevelOne ? 1 : 0;
        } else {
            // The size is read again because the reload may have dropped entries: five levels less
            // one give index 3, where n would give 4.
            levelIndex = static_cast<int>(levelList.size()) - 1;
        }
        store.setInt(kClearance, 1);
    }
    store.setInt(kLevelIndex, levelIndex);
    return levelIndex;
}

void LevelControllerPuzzle::GetLevel(
    const std::vector<std::pair<std::string, std::shared_ptr<const engine::ObjectTemplate>>>&
        templates) {
    // Replaces the list but leaves levelIndex, which ClampLevelIndex brings into range at the next
    // Build.
    levelList.clear();
    for (const auto& [name, tmpl] : templates) levelList.push_back({name, tmpl, 0});
}

void LevelControllerPuzzle::AddEmptyLevel() {
    levelList.clear();
    for (int i = 1; i <= 50; ++i) levelList.push_back({"Level " + std::to_string(i), nullptr, 0});
}

}  // namespace Tamsel
