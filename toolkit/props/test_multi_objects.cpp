/*
 * Keeps a list of template copies in step with a slider. onStart just subscribes, so copies appear
 * once the slider reports a change. The list is not shortened when count falls: a copy's index
 * fixes its grid cell, and hidden copies are shown again before new ones are needed.
 */
#include "toolkit/props/test_multi_objects.h"

#include <cmath>
#include <string>

#include "engine/assets/registrar.h"
#include "engine/core/log.h"

namespace Tamsel {

static const auto kRegistration = engine::Registrar<TestMultiObjects>("TestMultiObjects")
                                      .field("template", &TestMultiObjects::objectTemplate)
                                      .field("size", &TestMultiObjects::size)
                                      .field("count", &TestMultiObjects::count)
                                      .field("slider", &TestMultiObjects::slider)
                                      .field("countText", &TestMultiObjects::countText)
                                      .field("allPlayers", &TestMultiObjects::allPlayers);

void TestMultiObjects::onStart() {
    if (engine::ui::Slider* s = slider.get()) {
        s->onValueChanged.add([this](float value) { OnSliderChanged(value); }, this);
    }
}

void TestMultiObjects::OnSliderChanged(float value) {
    count = static_cast<int>(std::ceil(value));
    if (engine::ui::Text* text = countText.get()) text->text = "Total: " + std::to_string(count);

    // A negative count cast to size_t would be huge and the loop below would hide nothing; clamped
    // to 0, it hides all copies.
    const int shown = std::max(count, 0);
    for (size_t i = static_cast<size_t>(shown); i < allPlayers.size(); ++i) {
        if (engine::SceneObject* o = allPlayers[i].get()) o->setActive(false);
    }
    if (static_cast<int>(allPlayers.size()) < count && !objectTemplate) {
        engine::Log::error("TestMultiObjects on \"" + object().name() +
                           "\": no template to make copies of");
    }
    while (objectTemplate && static_cast<int>(allPlayers.size()) < count) {
        engine::SceneObject* o = objectTemplate->instantiate(runtime(), &transform());
        // A failed copy does not lengthen the list, so without this break the loop would go on
        // forever.
        if (!o) break;
        const int i = static_cast<int>(allPlayers.size());
        // Columns run along x and rows along z: with size 0.5, copy 7 is in column 2 of row 1 and
        // stands at x 1, z 0.5.
        o->transform().setLocalPosition(
            {size * static_cast<float>(i % 5), 0, size * static_cast<float>(i / 5)});
        allPlayers.push_back(o);
    }
    // The list can be shorter than shown when the template is missing or a copy failed, hence the
    // second bound.
    for (size_t i = 0; i < static_cast<size_t>(shown) && i < allPlayers.size(); ++i) {
        if (engine::SceneObject* o = allPlayers[i].get()) o->setActive(true);
    }
}

}  // namespace Tamsel
