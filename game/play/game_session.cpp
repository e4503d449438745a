/*
 * Runs the game in a runtime of its own, one frame of input at a time. The constructor sets up the
 * seed, stores, screen and layers but loads no scene, so start() has to succeed before the lookups
 * of UI, levels and the steered character have a scene to answer from. Input goes through frame(),
 * which feeds the router and then steps the runtime; tap() turns a UI path into pointer events and
 * uses that same way in. The lookups ask the current scene afresh on each call and answer with
 * null or a neutral value when nothing is there.
 */
#include "game/play/game_session.h"

#include "engine/assets/scene_build_list.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/settings_store.h"
#include "engine/services/analytics.h"
#include "engine/services/outside_services.h"
#include "game/character/character_rig.h"
#include "game/character/player_body.h"
#include "game/movement/easy_character_controller.h"
#include "game/play/gestures.h"
#include "toolkit/core/transform_extensions.h"
#include "toolkit/flow/event_manager.h"
#include "toolkit/flow/level_controller_puzzle.h"
#include "toolkit/services/player_settings.h"

namespace play {
namespace {

// Analytics that also says in the log what the game reports, so that a headless run shows
// "Level_Start" with its index.
class LoggedAnalytics : public engine::Analytics {
  public:
    explicit LoggedAnalytics(std::unique_ptr<engine::Analytics> inner) : inner_(std::move(inner)) {}
    void initialize() override { inner_->initialize(); }
    void designEvent(const std::string& name, float value) override {
        // The log drops the fraction, so 2.7 is logged as 2, while the wrapped analytics below
        // still gets the full value.
        engine::Log::info("Analytics: " + name + " " + std::to_string(static_cast<int>(value)));
        inner_->designEvent(name, value);
    }

  private:
    std::unique_ptr<engine::Analytics> inner_;
};

// Kept across scene loads: tells the log when a new player is announced.
class StoryListener : public engine::Component {
  public:
    void onCreate() override {
        Tamsel::EventManager::PlayerInfo.add(
            [](engine::Transform* head) {
                engine::Log::info("PlayerInfo: " +
                                  (head ? head->object().name() : std::string("nothing")));
            },
            this);
    }
};

}  // namespace

GameSession::GameSession(const SessionSettings& s) {
    // Seeded before the objects below and the first scene are created, so random draws made while
    // they load follow from the seed too.
    engine::Random::seed(s.seed);
    std::filesystem::path store =
        s.settingsFile.empty() ? engine::SettingsStore::defaultPath() : s.settingsFile;
    rt.setSettingsStore(std::make_shared<engine::SettingsStore>(store));
    std::filesystem::path analytics =
        s.analyticsFile.empty() ? engine::LocalAnalytics::defaultPath() : s.analyticsFile;
    rt.system<engine::OutsideServices>().setAnalytics(
        std::make_unique<LoggedAnalytics>(std::make_unique<engine::LocalAnalytics>(analytics)));
    {
        // The progress the run starts from is one save.
        engine::SettingsStore::Batch save(rt.settings());
        // The wipe has to come before the start level is stored: the other way round, a run that
        // asks for both would lose its level again.
        if (s.resetProgress) rt.settings().deleteAll();
        if (s.startLevel) rt.settings().setInt("levelIndex", *s.startLevel);
    }
    // Placed after the batch has closed, so whatever this reads from the settings is what remains
    // after a reset.
    Tamsel::PlayerSettings::ApplyStoredQuality(rt);
    // Shaped like a phone held upright, as the screens are laid out; a window may be
    // resized to anything from there.
    rt.screen().width = 540;
    rt.screen().height = 960;
    CharacterRig::SetUpLayers(rt);
    engine::SceneObject* story = rt.createObject("Story");
    story->surviveSceneLoads();
    story->addComponent<StoryListener>();
}

bool GameSession::start() {
    if (!engine::installSceneBuildList(rt)) return false;
    // Scene 0 is loaded below, so the list must have at least one entry by then.
    if (rt.buildList().empty()) {
        engine::Log::error("scenes/build.json lists no scene");
        return false;
    }
    rt.loadSceneNow(0);
    return true;
}

void GameSession::frame(const FrameInput& input) {
    for (const engine::InputEvent& e : input.events) router.handle(e);
    router.beforeFrame();
    // Events are handled before the pause is checked, so a change of pause they cause in the
    // router counts for this very frame. While paused, only the runtime's step is skipped.
    if (!router.paused()) rt.frame(kFrameTime);
}

// Walks down one name per level, taking the first child that matches. For "WinPanel/NextButton"
// the first slash is at 8, which gives "WinPanel"; the search then begins at 9, finds no further
// slash and ends with "NextButton". A name without a match makes the result null.
engine::SceneObject* GameSession::ui(std::string_view path) {
    engine::SceneObject* at = rt.find("UIMapNew");
    size_t begin = 0;
    while (at && begin <= path.size()) {
        size_t end = path.find('/', begin);
        std::string_view name =
            path.substr(begin, end == std::string_view::npos ? end : end - begin);
        engine::SceneObject* child = nullptr;
        for (engine::Transform* c : at->transform().children()) {
            if (c->object().name() == name) {
                child = &c->object();
                break;
            }
        }
        at = child;
        if (end == std::string_view::npos) break;
        begin = end + 1;
    }
    return at;
}

bool GameSession::shown(std::string_view path) {
    engine::SceneObject* o = ui(path);
    return o && o->activeInHierarchy();
}

// The press and the release go into one FrameInput, so a single frame delivers the whole tap. True
// means the events were delivered, even if a paused router kept the runtime from stepping.
bool GameSession::tap(std::string_view path) {
    engine::SceneObject* o = ui(path);
    FrameInput input;
    if (!o || !Gestures().tap(rt, *o, input.events)) return false;
    frame(input);
    return true;
}

Tamsel::LevelControllerPuzzle* GameSession::levels() {
    return Tamsel::LevelControllerPuzzle::instance.get();
}

int GameSession::levelIndex() {
    Tamsel::LevelControllerPuzzle* l = levels();
    // Without a level controller the answer is -1, which can't be confused with level 0 and which
    // levelName() turns into an empty name.
    return l ? l->levelIndex : -1;
}

int GameSession::levelCount() {
    Tamsel::LevelControllerPuzzle* l = levels();
    return l ? static_cast<int>(l->levelList.size()) : 0;
}

std::string GameSession::levelName(int index) {
    Tamsel::LevelControllerPuzzle* l = levels();
    if (!l || index < 0 || index >= static_cast<int>(l->levelList.size())) return {};
    return l->levelList[static_cast<size_t>(index)].levelname;
}

PlayerBody* GameSession::steered() {
    EasyCharacterController* driver = EasyCharacterController::Instance();
    // Null covers both a missing controller and a controller with no body to steer, so callers
    // have one case to test.
    return driver ? driver->playerBody.get() : nullptr;
}

}  // namespace play
