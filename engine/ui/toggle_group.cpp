/*
 * Tracks members through handles and works on a fresh list of the live ones, so a listener that
 * changes membership during a switch-off does not disturb the loop.
 */
#include "engine/ui/toggle_group.h"

#include <algorithm>

#include "engine/ui/toggle.h"

namespace engine::ui {

std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> out;
    for (const Handle<Toggle>& h : members_) {
        if (Toggle* t = h.get()) out.push_back(t);
    }
    return out;
}

std::vector<Toggle*> ToggleGroup::activeToggles() const {
    std::vector<Toggle*> out = toggles();
    std::erase_if(out, [](Toggle* t) { return !t->isOn(); });
    return out;
}

void ToggleGroup::setAllTogglesOff() {
    for (Toggle* t : toggles()) t->setIsOn(false);
}

void ToggleGroup::add(Toggle& t) {
    // Adding a member again changes nothing.
    if (std::find(members_.begin(), members_.end(), &t) == members_.end()) members_.push_back(&t);
}

void ToggleGroup::remove(Toggle& t) {
    std::erase_if(members_, [&](const Handle<Toggle>& h) { return !h || h.get() == &t; });
}

void ToggleGroup::turnedOn(Toggle& on) {
    for (Toggle* t : toggles()) {
        // This does not recurse: Toggle::set calls the group only when turning on.
        if (t != &on) t->setIsOn(false);
    }
}

}  // namespace engine::ui
