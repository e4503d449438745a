/*
 * Draws each held joystick as three stacked discs, from back to front: a dark base, a faint light
 * disc that leaves a darker rim, and the handle.
 */
#include "engine/render/overlay/joystick_overlay.h"

#include <algorithm>

#include "engine/input/on_screen_joystick.h"

namespace engine {

void drawJoysticks(Runtime& rt, Batch2D& batch) {
    for (OnScreenJoystick* j : rt.findAll<OnScreenJoystick>()) {
        if (!j->isActiveAndEnabled() || !j->pressed()) continue;
        // Smaller ranges are drawn as 8 pixels.
        float range = std::max(j->handleRange, 8.0f);
        batch.disc(j->origin(), range, {0.1f, 0.1f, 0.12f, 0.35f});
        batch.disc(j->origin(), range * 0.92f, {1, 1, 1, 0.12f});
        batch.disc(j->origin() + j->handleOffset(), range * 0.42f, {1, 1, 1, 0.8f});
    }
}

}  // namespace engine
