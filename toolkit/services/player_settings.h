#pragma once
#include <string_view>

namespace engine {
class Runtime;
}

namespace Tamsel {

// The player's choice of graphics quality, kept in the settings store so that it outlives
// the program (the sound switch is AudioSetting's).
class PlayerSettings {
  public:
    // An index into the engine's quality levels; absent: the engine's own level.
    static constexpr std::string_view kQualityKey = "QualityLevel";

    // Sets the engine's quality level (clamped to the levels there are) and stores it.
    static void SetQuality(engine::Runtime& rt, int level);
    // Puts a stored quality level into force; call once at start-up.
    static void ApplyStoredQuality(engine::Runtime& rt);
};

}  // namespace Tamsel
