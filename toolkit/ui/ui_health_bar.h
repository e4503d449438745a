#pragma once
// The handle's comparison needs the system it points at.
#include "engine/tween/tween_system.h"
#include "engine/ui/opacity_group.h"
#include "engine/ui/slider.h"
#include "toolkit/core/component_has_default.h"
#include "toolkit/ui/health_ui.h"

namespace Tamsel {

// A health slider that, with autoHide, shows itself for hideTime seconds after each change
// and fades away again.
class UIHealthBar : public ComponentHasDefault, public IHealthUI {
  public:
    bool autoHide = true;
    float hideTime = 1;
    engine::Handle<engine::ui::Slider> healthSlider;
    engine::Handle<engine::ui::OpacityGroup> cGroup;
    engine::TweenHandle cache;  // the pending hide

    // Takes the first slider and the first opacity group at or below this object.
    void SetDefault() override;

    void onStart() override;
    void onDestroy() override;

    void Set(float total) override;
    void ChangeHealth(float health, bool silence) override;
    void HideBar();

  private:
    void Show();
    void ScheduleHide();
    static constexpr float kFadeTime = 0.3f;
};

}  // namespace Tamsel
