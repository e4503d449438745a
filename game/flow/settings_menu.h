#pragma once
#include <array>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/screen.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"

// Ties the pause menu's toggles to the player's settings: the sound switch and the three
// quality choices (low, medium, high; one of them is always on). The toggles show the
// stored settings when the menu starts, and each change is stored at once.
class SettingsMenu : public engine::Component {
  public:
    engine::Handle<engine::ui::Toggle> sound;
    engine::Handle<engine::ui::Toggle> qualityLow;
    engine::Handle<engine::ui::Toggle> qualityMedium;
    engine::Handle<engine::ui::Toggle> qualityHigh;

    void onStart() override;

    // The engine quality level a choice (0 low, 1 medium, 2 high) stands for, and the
    // choice that shows a level.
    static int LevelOf(const engine::QualitySettings& quality, int choice);
    static int ChoiceOf(const engine::QualitySettings& quality, int level);

  private:
    std::array<engine::ui::Toggle*, 3> qualityToggles() const;
    void showQuality();
    void chooseQuality(int choice, bool on);
};
