/*
 * Answers what the opacity groups at and above an object add up to. The public queries share one
 * walk, forEachGroup, which runs from the object towards the root and hands each applicable group
 * to a visitor. Alpha multiplies over the whole walk, while the two yes-or-no queries stop at the
 * first group that refuses.
 */
#include "engine/ui/opacity_group.h"

namespace engine::ui {

namespace {
// The group on an object and on each of its ancestors, nearest first (null: none there).
struct GroupsAbove {
    const Transform* from;
    struct Iterator {
        const Transform* at;
        const OpacityGroup* operator*() const { return at->object().getComponent<OpacityGroup>(); }
        Iterator& operator++() {
            at = at->parent();
            return *this;
        }
        bool operator!=(const Iterator& other) const { return at != other.at; }
    };
    Iterator begin() const { return {from}; }
    // The walk ends at the null parent above the root, so the root's own group is still seen.
    Iterator end() const { return {nullptr}; }
};

// Calls visit for each enabled group that applies, nearest first; visit returns false to
// stop early.
template <class Groups, class Visit>
void forEachGroup(const Groups& nearestFirst, Visit visit) {
    for (const OpacityGroup* g : nearestFirst) {
        // A disabled group is skipped together with its ignoreParentGroups, so the walk goes on
        // past it.
        if (!g || !g->enabled()) continue;
        if (!visit(*g) || g->ignoreParentGroups) return;
    }
}

template <class Groups>
float alphaOf(const Groups& nearestFirst) {
    float a = 1;
    forEachGroup(nearestFirst, [&](const OpacityGroup& g) {
        // Groups of 0.5 and 0.4 give 0.2; with no groups the result stays 1.
        a *= g.alpha;
        return true;
    });
    return a;
}

template <class Visit>
void forEachGroup(const SceneObject& object, Visit visit) {
    forEachGroup(GroupsAbove{&object.transform()}, visit);
}
}  // namespace

float OpacityGroup::effectiveAlpha(const SceneObject& object) {
    return alphaOf(GroupsAbove{&object.transform()});
}

float OpacityGroup::effectiveAlpha(std::span<const OpacityGroup* const> nearestFirst) {
    return alphaOf(nearestFirst);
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
