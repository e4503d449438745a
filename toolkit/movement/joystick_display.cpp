/*
 * Finds the joystick's UI parts by object name and then follows a toggle. GetProperty fills the
 * handles, onStart subscribes to the toggle, and each change passes through apply, which fades the
 * images and switches the note object.
 */
#include "toolkit/movement/joystick_display.h"

#include "engine/core/runtime.h"
#include "toolkit/core/transform_extensions.h"

namespace Tamsel {

void JoystickDisplay::GetProperty() {
    engine::SceneObject* map = runtime().find("UIMap");
    if (!map) map = runtime().find("UIMapNew");
    if (!map) return;
    engine::Transform& root = map->transform();
    if (engine::Transform* t = TamselExtensions::FindChildByName(root, "ToggleJoystickAndNote")) {
        toggle = t->object().getComponent<engine::ui::Toggle>();
        t->object().setActive(true);
        if (engine::Transform* n = TamselExtensions::FindChildByName(*t, "Note"))
            note = &n->object();
    }
    // Searches the whole map only if no note is known yet, so one under the toggle wins over
    // others, and a note set earlier is kept when the toggle has none.
    if (!note) {
        if (engine::Transform* n = TamselExtensions::FindChildByName(root, "Note"))
            note = &n->object();
    }
    if (engine::Transform* dj = TamselExtensions::FindChildByName(root, "Dynamic Joystick")) {
        if (engine::Transform* bg = TamselExtensions::FindChildByName(*dj, "Background")) {
            // Cleared only once the background is found: running again adds no duplicates, and a
            // missing background leaves the old list intact.
            hides.clear();
            for (auto* img : bg->object().getComponentsInChildren<engine::ui::Image>(true)) {
                hides.emplace_back(img);
            }
        }
    }
}

void JoystickDisplay::onStart() {
    if (auto* t = toggle.get()) t->onValueChanged.add([this](bool on) { apply(on); }, this);
}

void JoystickDisplay::apply(bool on) {
    for (auto& h : hides) {
        // Writes plain white with alpha 1 or 0, so a tint set on the image is replaced.
        if (auto* img = h.get())
            img->color = on ? engine::Color(1, 1, 1, 1) : engine::Color(1, 1, 1, 0);
    }
    if (auto* n = note.get()) n->setActive(on);
}

}  // namespace Tamsel
