// The UI controls that toolkit components point at, as scene files write them.
#include "engine/assets/registrar.h"
#include "engine/ui/image.h"
#include "engine/ui/opacity_group.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"

namespace engine::ui {
namespace {

// The constants here are built by static initialisation, with no call from elsewhere in this file.
const auto kImage = Registrar<Image>("Image")
                        .field("color", &Image::color)
                        .field("raycastTarget", &Image::raycastTarget);
// Reading isOn runs Toggle::set with notify false, so the value and mark change but no
// onValueChanged is raised.
const auto kToggle = Registrar<Toggle>("Toggle").property("isOn", &Toggle::setIsOnWithoutNotify);
// Each entry names a setter, so Slider code runs for every value read.
const auto kSlider = Registrar<Slider>("Slider")
                         .property("minValue", &Slider::setMinValue)
                         .property("maxValue", &Slider::setMaxValue)
                         .property("wholeNumbers", &Slider::setWholeNumbers)
                         .property("value", &Slider::setValueWithoutNotify);
// These are pointers to the members themselves, with no setter in between.
const auto kGroup = Registrar<OpacityGroup>("OpacityGroup")
                        .field("alpha", &OpacityGroup::alpha)
                        .field("interactable", &OpacityGroup::interactable)
                        .field("blocksRaycasts", &OpacityGroup::blocksRaycasts);

}  // namespace
}  // namespace engine::ui
