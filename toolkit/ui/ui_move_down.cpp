/*
 * Switches a group of elements between two layouts as a toggle changes. onStart records where each
 * element stands, which becomes the layout for off, and then subscribes Apply to the toggle;
 * positions holds the layout for on. The arrays list, positions and olds are matched by index, so
 * their order must agree.
 */
#include "toolkit/ui/ui_move_down.h"

#include <string>

#include "engine/assets/registrar.h"
#include "engine/core/log.h"
#include "toolkit/core/transform_extensions.h"

namespace Tamsel {

namespace {
const auto kMoveDown = engine::Registrar<UIMoveDown>("UIMoveDown")
                           .field("toggle", &UIMoveDown::toggle)
                           .field("list", &UIMoveDown::list)
                           .field("positions", &UIMoveDown::positions);
}  // namespace

void UIMoveDown::OnValidate() {
    engine::SceneObject* map = runtime().find("UIMap");
    // Either name of the map is accepted, "UIMap" first. When the map or the control isn't found,
    // toggle keeps its current value.
    if (!map) map = runtime().find("UIMapNew");
    if (!map) return;
    engine::Transform* t = TamselExtensions::FindChildByName(map->transform(), "ToggleUIMoveDown");
    if (!t) return;
    toggle = t->object().getComponent<engine::ui::Toggle>();
    t->object().setActive(true);
}

void UIMoveDown::onStart() {
    olds.clear();
    for (const auto& element : list) {
        // An empty handle still gets an entry, a zero vector, so that olds keeps the same length
        // and indices as list.
        olds.push_back(element ? element->position() : engine::Vec3(0));
    }
    if (positions.size() < list.size()) {
        std::string line = "UIMoveDown on \"" + object().name() + "\": ";
        line += std::to_string(list.size());
        line += " elements but ";
        line += std::to_string(positions.size());
        line += " positions; the elements without one stay";
        engine::Log::error(line);
    }
    if (auto* t = toggle.get()) t->onValueChanged.add([this](bool on) { Apply(on); }, this);
}

void UIMoveDown::Apply(bool on) {
    for (size_t i = 0; i < list.size(); ++i) {
        engine::Transform* element = list[i].get();
        if (!element) continue;
        // With three elements and two positions, on moves the first two and leaves the third,
        // while off puts all three back where they started. The off branch has no range check: it
        // relies on list not growing after onStart filled olds.
        if (on && i < positions.size()) element->setPosition(positions[i]);
        if (!on) element->setPosition(olds[i]);
    }
}

}  // namespace Tamsel
