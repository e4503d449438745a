#pragma once
#include <string_view>
#include <vector>

#include "engine/core/runtime.h"

// Helpers over transforms and scene objects.
namespace Tamsel::TamselExtensions {

// First descendant with exactly this name, depth-first pre-order; the transform itself is
// never compared.
engine::Transform* FindChildByName(engine::Transform& transform, std::string_view name);
// Fills target only when it is empty.
void FindChildByName(engine::Transform& transform, std::string_view name,
                     engine::Transform*& target);

// For each direct child (only active ones with alive), its component of type T or nothing.
template <class T>
std::vector<T*> AllChildren(engine::Transform& transform, bool alive = false) {
    std::vector<T*> out;
    for (engine::Transform* c : transform.children()) {
        if (alive && !c->object().activeSelf()) continue;
        out.push_back(c->object().getComponent<T>());
    }
    return out;
}

// Destroys every direct child's object at the end of the frame.
engine::Transform& Clear(engine::Transform& transform, bool editor = false);
void HideChildren(engine::Transform& transform, bool show = false);
void SetActive(const std::vector<engine::Transform*>& list, bool show = true);
void SetActive(const std::vector<engine::SceneObject*>& list, bool show = true);
void SetActive(const std::vector<engine::Handle<engine::SceneObject>>& list, bool show = true);

// Rotates about the transform's own up axis by a random angle in [0, 360].
void RandomRotateY(engine::Transform& transform);

// Yaws the transform toward a sideways target within +-maxAngel, once per frame.
engine::Transform& MoveRotate(engine::Transform& transform, const engine::Vec3& newPosition,
                              const engine::Vec3& localPosition, float smooth = 20,
                              float maxAngel = 45, float marginValue = 0.05f);

}  // namespace Tamsel::TamselExtensions
