#pragma once
#include <vector>

#include "engine/assets/assets.h"
#include "engine/assets/object_template.h"
#include "engine/core/component.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace Tamsel {

// A stress-test spawner: a slider sets how many copies of a template stand in a grid of five
// columns under this object. Copies beyond the count are hidden, not destroyed.
class TestMultiObjects : public engine::Component {
  public:
    engine::AssetRef<engine::ObjectTemplate> objectTemplate;
    float size = 0.5f;  // grid spacing
    int count = 0;
    engine::Handle<engine::ui::Slider> slider;
    engine::Handle<engine::ui::Text> countText;
    std::vector<engine::Handle<engine::SceneObject>> allPlayers;

    void onStart() override;
    // Shows ceil(value) copies, making the ones missing.
    void OnSliderChanged(float value);
};

}  // namespace Tamsel
