#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace Tamsel {

// A health slider whose fill turns to the low colour at 30% of the maximum and below, with
// an optional number.
class UIHealth : public engine::Component {
  public:
    engine::Handle<engine::ui::Slider> healthSlider;
    engine::Handle<engine::ui::Image> fill;
    engine::Handle<engine::ui::Text> number;
    engine::Color normal{0, 1, 0, 1};
    engine::Color low{1, 0, 0, 1};

    void SetDefault(float max);
    void UpdateHealth(float value);
    void UpdateNumber(const std::string& text);
    void ShowNumber(bool show);
};

}  // namespace Tamsel
