#pragma once
#include <string_view>

namespace engine {
class Runtime;
}

namespace Tamsel {

// The player's own choices, kept in the settings store so that they outlive the program:
// whether sounds play, and the graphics quality level.
class PlayerSettings {
  public:
    // 1 plays sounds, 0 keeps the game silent; absent: sounds play.
    static constexpr std::string_view kSoundKey = "Sound";
    // An index into the engine's quality levels; absent: the engine's own level.
    static constexpr std::string_view kQualityKey = "QualityLevel";

    static bool SoundOn(engine::Runtime& rt);
    static void SetSoundOn(engine::Runtime& rt, bool on);

    // Sets the engine's quality level (clamped to the levels there are) and stores it.
    static void SetQuality(engine::Runtime& rt, int level);
    // Puts a stored quality level into force; call once at start-up.
    static void ApplyStoredQuality(engine::Runtime& rt);
};

}  // namespace Tamsel
