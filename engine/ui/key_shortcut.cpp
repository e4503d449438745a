/*
 * Turns a key press into a press of the Button on the same object. onEnable stores the frame count
 * and onUpdate compares against it, so the shortcut stays idle for the rest of the frame that
 * enabled it. The registrars give the keys and the component's key field their names.
 */
#include "engine/ui/key_shortcut.h"

#include "engine/assets/registrar.h"
#include "engine/core/runtime.h"
#include "engine/ui/button.h"

namespace engine::ui {

namespace {
const EnumRegistrar<Key> kKeys("Key", {{"Space", Key::Space},
                                       {"C", Key::C},
                                       {"W", Key::W},
                                       {"A", Key::A},
                                       {"S", Key::S},
                                       {"D", Key::D},
                                       {"Up", Key::Up},
                                       {"Down", Key::Down},
                                       {"Left", Key::Left},
                                       {"Right", Key::Right},
                                       {"Escape", Key::Escape},
                                       {"Return", Key::Return}});
const auto kRegistration = Registrar<KeyShortcut>("KeyShortcut").field("key", &KeyShortcut::key);
}  // namespace

void KeyShortcut::onEnable() {
    // The press that showed this button is not one for it.
    enabledInFrame_ = runtime().time().frameCount;
}

void KeyShortcut::onUpdate() {
    // Key::Count and anything above it is not a key, so such a shortcut does nothing.
    if (key >= Key::Count || runtime().time().frameCount == enabledInFrame_) return;
    auto* button = getComponent<Button>();
    // Tested before the press is asked for, so a shortcut with no usable button makes no claim on
    // the key.
    if (!button || !button->isInteractable()) return;
    if (runtime().system<InputSystem>().takePressThisFrame(key)) button->press();
}

}  // namespace engine::ui
