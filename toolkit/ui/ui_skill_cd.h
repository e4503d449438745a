#pragma once
#include "engine/core/component.h"
#include "engine/ui/image.h"
#include "engine/ui/opacity_group.h"
#include "engine/ui/slider.h"

namespace Tamsel {

// A skill's cool-down gauge: fills from 0 to 1 over the cool-down, shown only while it
// runs unless endShow keeps it up.
class UISkillCD : public engine::Component {
  public:
    bool endShow = false;
    engine::Handle<engine::ui::Slider> cdSlider;
    engine::Handle<engine::ui::OpacityGroup> gp;
    engine::Handle<engine::ui::Image> fill;

    bool InCDing() const { return inCDing; }

    void onStart() override;
    // Runs a cool-down of time seconds; ignored while one runs.
    void InCD(float time);

  private:
    void Fade(float to, float duration);

    bool inCDing = false;
};

}  // namespace Tamsel
