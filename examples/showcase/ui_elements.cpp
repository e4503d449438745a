/*
 * Creates UI objects under a parent, either of a fixed size around one anchor point or stretched
 * over the whole parent.
 */
#include "examples/showcase/ui_elements.h"

namespace Tamsel::showcase {

engine::ui::Rect* uiElement(const std::string& name, engine::Transform& parent,
                            const Place& place) {
    engine::SceneObject* o = parent.object().scene().createObject(name, &parent);
    auto* r = o->addComponent<engine::ui::Rect>();
    r->setAnchors(place.anchor, place.anchor);
    // With the pivot on the anchor, {1, 0} at {-60, 80} puts the lower right corner 60 left of and
    // 80 above the parent's.
    r->pivot = place.anchor;
    r->sizeDelta = place.size;
    r->setAnchoredPosition(place.position);
    return r;
}

engine::ui::Rect* uiFill(const std::string& name, engine::Transform& parent) {
    engine::SceneObject* o = parent.object().scene().createObject(name, &parent);
    auto* r = o->addComponent<engine::ui::Rect>();
    r->setAnchors({0, 0}, {1, 1});
    r->sizeDelta = {0, 0};
    return r;
}

}  // namespace Tamsel::showcase
