/*
 * Keeps a toggle's value, its mark and its group in step. Both setters and a click end in set(),
 * which stores the value, updates the mark, has the group turn the others off and raises the event
 * last.
 */
#include "engine/ui/toggle.h"

#include "engine/ui/graphic.h"
#include "engine/ui/toggle_group.h"

namespace engine::ui {

void Toggle::onCreate() {
    Selectable::onCreate();
    showMark();
}

void Toggle::onDestroy() {
    if (ToggleGroup* g = group_.get()) g->remove(*this);
}

void Toggle::setGroup(ToggleGroup* group) {
    // Leaving the old group first keeps the toggle out of two member lists at once.
    if (ToggleGroup* old = group_.get()) old->remove(*this);
    group_ = group;
    if (!group) return;
    group->add(*this);
    if (isOn_) group->turnedOn(*this);
}

void Toggle::set(bool on, bool notify) {
    if (on == isOn_) return;
    isOn_ = on;
    showMark();
    // The group's other members turn off before anyone hears of this one.
    if (on) {
        if (ToggleGroup* g = group_.get()) g->turnedOn(*this);
    }
    if (notify) onValueChanged.raise(on);
}

void Toggle::onPointerClick(const PointerEvent&) {
    if (!isInteractable()) return;
    ToggleGroup* g = group_.get();
    // This holds back clicks alone; setIsOn(false) from code still works.
    if (isOn_ && g && !g->allowSwitchOff) return;
    setIsOn(!isOn_);
}

void Toggle::showMark() const {
    if (Graphic* mark = graphic.get()) mark->rendererAlpha = isOn_ ? 1.0f : 0.0f;
}

}  // namespace engine::ui
