#include "engine/ui/opacity_group.h"

namespace engine::ui {

namespace {
// Calls visit for each enabled group that applies to the object, nearest first; visit
// returns false to stop early.
template <class Visit>
void forEachGroup(const SceneObject& object, Visit visit) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        const OpacityGroup* g = t->object().getComponent<OpacityGroup>();
        if (!g || !g->enabled()) continue;
        if (!visit(*g) || g->ignoreParentGroups) return;
    }
}
}  // namespace

float OpacityGroup::effectiveAlpha(const SceneObject& object) {
    float a = 1;
    forEachGroup(object, [&](const OpacityGroup& g) {
        a *= g.alpha;
        return true;
    });
    return a;
}

bool OpacityGroup::allowsInteraction(const SceneObject& object) {
    bool ok = true;
    forEachGroup(object, [&](const OpacityGroup& g) { return ok = g.interactable; });
    return ok;
}

bool OpacityGroup::allowsRaycasts(const SceneObject& object) {
    bool ok = true;
    forEachGroup(object, [&](const OpacityGroup& g) { return ok = g.blocksRaycasts; });
    return ok;
}

}  // namespace engine::ui
