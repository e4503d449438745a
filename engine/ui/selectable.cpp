#include "engine/ui/selectable.h"

#include "engine/ui/opacity_group.h"
#include "engine/ui/rect.h"

namespace engine::ui {

void Selectable::onCreate() {
    if (!getComponent<Rect>()) object().addComponent<Rect>();
}

bool Selectable::isInteractable() const {
    return interactable && isActiveAndEnabled() && OpacityGroup::allowsInteraction(object());
}

}  // namespace engine::ui
