/*
 * Connects a sound toggle and three quality toggles to the settings in both directions. onStart
 * copies the current settings into the toggles before it subscribes to them, so filling them in
 * does not count as a change. A quality click goes through chooseQuality, which maps the choice to
 * an engine level and then redraws all three toggles from the level in force.
 */
#include "game/flow/settings_menu.h"

#include <algorithm>
#include <string>

#include "engine/assets/registrar.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/screen.h"
#include "toolkit/services/audio_setting.h"
#include "toolkit/services/player_settings.h"

namespace {
const auto kRegistration = engine::Registrar<SettingsMenu>("SettingsMenu")
                               .field("sound", &SettingsMenu::sound)
                               .field("qualityLow", &SettingsMenu::qualityLow)
                               .field("qualityMedium", &SettingsMenu::qualityMedium)
                               .field("qualityHigh", &SettingsMenu::qualityHigh);

constexpr const char* kChoiceNames[3] = {"Low", "Medium", "High"};

// Index of the level with exactly this name, or -1 when there is none.
int levelNamed(const engine::QualitySettings& quality, const std::string& name) {
    const auto& names = quality.names();
    auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}
}  // namespace

int SettingsMenu::LevelOf(const engine::QualitySettings& quality, int choice) {
    choice = std::clamp(choice, 0, 2);
    int named = levelNamed(quality, kChoiceNames[choice]);
    if (named >= 0) return named;
    // Levels named otherwise: the lowest, the middle and the highest.
    int last = static_cast<int>(quality.names().size()) - 1;
    // With six levels last is 5, so the choices give 0, 2 and 5; with a single level they all give
    // 0.
    return choice == 0 ? 0 : choice == 1 ? last / 2 : last;
}

int SettingsMenu::ChoiceOf(const engine::QualitySettings& quality, int level) {
    // Tested from the top down, so a level between two choices shows as the lower one: with
    // choices at 0, 2 and 5, level 4 shows as medium.
    if (level >= LevelOf(quality, 2)) return 2;
    if (level >= LevelOf(quality, 1)) return 1;
    return 0;
}

std::array<engine::ui::Toggle*, 3> SettingsMenu::qualityToggles() const {
    return {qualityLow.get(), qualityMedium.get(), qualityHigh.get()};
}

void SettingsMenu::onStart() {
    if (engine::ui::Toggle* t = sound.get()) {
        t->setIsOnWithoutNotify(Tamsel::AudioSetting::SoundOn());
        t->onValueChanged.add(
            [](bool on) {
                Tamsel::AudioSetting::SoundOn(on);
                engine::Log::info(std::string("Sound: ") + (on ? "on" : "off"));
            },
            this);
    }
    showQuality();
    auto toggles = qualityToggles();
    for (int choice = 0; choice < 3; ++choice) {
        if (!toggles[choice]) continue;
        toggles[choice]->onValueChanged.add([this, choice](bool on) { chooseQuality(choice, on); },
                                            this);
    }
}

void SettingsMenu::showQuality() {
    int shown = ChoiceOf(runtime().quality(), runtime().quality().level());
    auto toggles = qualityToggles();
    for (int choice = 0; choice < 3; ++choice) {
        // Set without notifying, because a notification would lead back into chooseQuality, which
        // calls this method.
        if (toggles[choice]) toggles[choice]->setIsOnWithoutNotify(choice == shown);
    }
}

void SettingsMenu::chooseQuality(int choice, bool on) {
    // Clicking the choice already made leaves it on; a new one replaces it.
    if (on) Tamsel::PlayerSettings::SetQuality(runtime(), LevelOf(runtime().quality(), choice));
    showQuality();
}
