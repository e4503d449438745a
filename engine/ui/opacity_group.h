#pragma once
#include <span>

#include "engine/core/component.h"

namespace engine::ui {

// Opacity and interaction for a whole UI subtree. Groups multiply down the hierarchy: an
// element's alpha is the product of the enabled groups at and above it, up to and including
// the first that ignores its parent groups; it can be clicked only if none of them turns
// interaction off, and is hit by the pointer only if all of them block raycasts.
class OpacityGroup : public Component {
  public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // What the groups at and above the object allow.
    static float effectiveAlpha(const SceneObject& object);
    static bool allowsInteraction(const SceneObject& object);
    static bool allowsRaycasts(const SceneObject& object);
    // The alpha over groups found beforehand: those on the object and its ancestors, nearest
    // first, enabled or not.
    static float effectiveAlpha(std::span<const OpacityGroup* const> nearestFirst);
};

}  // namespace engine::ui
