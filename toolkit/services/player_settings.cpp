#include "toolkit/services/player_settings.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/settings_store.h"

namespace Tamsel {

void PlayerSettings::SetQuality(engine::Runtime& rt, int level) {
    engine::QualitySettings& quality = rt.quality();
    quality.setLevel(level, true);
    rt.settings().setInt(kQualityKey, quality.level());
    engine::Log::info("Quality: " + quality.names()[static_cast<size_t>(quality.level())]);
}

void PlayerSettings::ApplyStoredQuality(engine::Runtime& rt) {
    engine::SettingsStore& store = rt.settings();
    if (!store.hasKey(kQualityKey)) return;
    // setLevel clamps, so a stored value from a build with more levels stays usable.
    rt.quality().setLevel(store.getInt(kQualityKey), true);
}

}  // namespace Tamsel
