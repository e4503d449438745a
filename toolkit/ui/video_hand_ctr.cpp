/*
 * Draws a hand at the pointer by moving two images and showing one of them at a time. Every update
 * reads the pointer's position and button from the current event system; without one, the hands
 * stay as they were. ShowPressed gives the two images opposite states, and onStart uses it to
 * begin with the open hand.
 */
#include "toolkit/ui/video_hand_ctr.h"

#include "engine/assets/registrar.h"
#include "engine/ui/event_system.h"

namespace Tamsel {

namespace {
const auto kVideoHand = engine::Registrar<VideoHandCtr>("VideoHandCtr")
                            .field("handsUp", &VideoHandCtr::handsUp)
                            .field("handsDown", &VideoHandCtr::handsDown);
}  // namespace

void VideoHandCtr::ShowPressed(bool pressed) {
    if (auto* up = handsUp.get()) up->object().setActive(!pressed);
    if (auto* down = handsDown.get()) down->object().setActive(pressed);
}

void VideoHandCtr::onStart() {
    ShowPressed(false);
}

void VideoHandCtr::onUpdate() {
    engine::ui::EventSystem* events = engine::ui::EventSystem::current();
    if (!events) return;
    // A screen canvas's world space is screen pixels, so the pointer's place is the hands'.
    const engine::Vec2 p = events->pointerPosition();
    for (auto* hand : {handsUp.get(), handsDown.get()}) {
        // Both hands are moved, the hidden one too, so that a press swaps them on the spot. Each
        // keeps its own z, as the pointer supplies only x and y.
        if (hand) hand->transform().setPosition({p.x, p.y, hand->transform().position().z});
    }
    ShowPressed(events->pointerPressed());
}

}  // namespace Tamsel
