#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/runtime.h"
#include "engine/window/input_router.h"
#include "game/play/input_recording.h"

class PlayerBody;
namespace Tamsel {
class LevelControllerPuzzle;
}

namespace play {

// Headless frames are one physics step each, so a run repeats exactly.
constexpr float kFrameTime = 0.02f;

struct SessionSettings {
    // Empty: the user's settings file ($RAGDOLL_SETTINGS_FILE or the default).
    std::filesystem::path settingsFile;
    // Empty: the user's analytics table.
    std::filesystem::path analyticsFile;
    uint32_t seed = 1;
    // Stored as the saved level before the scene loads.
    std::optional<int> startLevel;
    bool resetProgress = false;
};

// The game in a runtime of its own: the settings store, the outside services, the layers
// and the scene list set up as the program sets them up, fed one frame of input at a time.
class GameSession {
  public:
    explicit GameSession(const SessionSettings& settings);

    engine::Runtime rt;
    // Headless, input reaches the game here; the window's loop has its own.
    engine::InputRouter router{rt};

    // Loads the first scene of the build list; false when there is none.
    bool start();
    // Hands the frame's events to the input router, then runs one frame (none while the
    // router holds the game paused).
    void frame(const FrameInput& input);

    // An object under "UIMapNew" by path ("WinPanel/NextButton"), inactive ones too.
    engine::SceneObject* ui(std::string_view path);
    bool shown(std::string_view path);
    // Taps the button under "UIMapNew" with the mouse and runs the frame; false (and no frame)
    // when it is not on screen.
    bool tap(std::string_view path);

    Tamsel::LevelControllerPuzzle* levels();
    int levelIndex();
    int levelCount();
    std::string levelName(int index);
    // The steered character, else none.
    PlayerBody* steered();
};

}  // namespace play
