/*
 * Searches, clears, shows, hides and turns transforms in the scene hierarchy. Most helpers apply
 * one engine call to each child or list entry, skipping empty entries in the lists. MoveRotate
 * differs: it is a per-frame step whose only memory is the transform's own rotation, so it has to
 * be called again each frame to finish a turn.
 */
#include "toolkit/core/transform_extensions.h"

#include <glm/gtx/quaternion.hpp>

#include "engine/core/random.h"

namespace Tamsel::TamselExtensions {

using engine::Transform;

Transform* FindChildByName(Transform& transform, std::string_view name) {
    for (Transform* c : transform.children()) {
        if (c->name() == name) return c;
        // The whole subtree of one child is searched before its next sibling, so a deep match
        // under the first child wins over a direct second child.
        if (Transform* found = FindChildByName(*c, name)) return found;
    }
    return nullptr;
}

void FindChildByName(Transform& transform, std::string_view name, Transform*& target) {
    // Calls for several names can be chained on one target: the first hit stays and later searches
    // are skipped.
    if (!target) target = FindChildByName(transform, name);
}

Transform& Clear(Transform& transform, bool) {
    // Deferred in the running game: the children are reported until the end of the frame.
    for (Transform* c : transform.children()) c->object().runtime().destroy(&c->object());
    return transform;
}

void HideChildren(Transform& transform, bool show) {
    // The children are read afresh on each pass, so no iterator is held across setActive.
    for (size_t i = 0; i < transform.children().size(); ++i) {
        transform.children()[i]->object().setActive(show);
    }
}

void SetActive(const std::vector<Transform*>& list, bool show) {
    for (Transform* t : list) {
        if (t) t->object().setActive(show);
    }
}

void SetActive(const std::vector<engine::SceneObject*>& list, bool show) {
    for (engine::SceneObject* o : list) {
        if (o) o->setActive(show);
    }
}

void SetActive(const std::vector<engine::Handle<engine::SceneObject>>& list, bool show) {
    for (const auto& h : list) {
        if (engine::SceneObject* o = h.get()) o->setActive(show);
    }
}

void RandomRotateY(Transform& transform) {
    transform.rotate({0, engine::Random::range(0.0f, 360.0f), 0});
}

Transform& MoveRotate(Transform& transform, const engine::Vec3& newPosition,
                      const engine::Vec3& localPosition, float smooth, float maxAngel,
                      float marginValue) {
    const float dt = transform.object().runtime().time().deltaTime;
    // Yaw before this frame's turn, used only to pick the speed; clampYaw reads it again after the
    // turn.
    const float y = transform.localEulerAngles().y;
    const float low = maxAngel, high = 360.0f - maxAngel;
    auto clampYaw = [&](float to) {
        float ny = transform.localEulerAngles().y;
        // Euler yaw is read as 0 to 360, so the allowed range lies at both ends. With maxAngel 45
        // the forbidden band is 45 to 315: a yaw of 46 goes back to 45 after a positive turn, and
        // 314 goes to 315 after a negative one.
        if (ny > low && ny < high) {
            engine::Vec3 e = transform.localEulerAngles();
            transform.setLocalEulerAngles({e.x, to, e.z});
        }
    };
    if (localPosition.x < newPosition.x - marginValue) {
        // A yaw at or past the opposite limit doubles the speed, so reversing direction starts
        // faster.
        float s = y >= high ? 2 * smooth : smooth;
        transform.rotateAround(transform.position(), engine::kUp, s * dt);
        clampYaw(maxAngel);
    } else if (localPosition.x > newPosition.x + marginValue) {
        float s = y <= low ? 2 * smooth : smooth;
        transform.rotateAround(transform.position(), -engine::kUp, s * dt);
        clampYaw(high);
    } else {
        engine::Quat q = transform.rotation();
        engine::Quat id = engine::identityQuat();
        // The absolute value matters because q and -q are the same orientation. Once nearly there,
        // the rotation snaps to identity. This branch levels the whole rotation, not just the yaw.
        if (std::abs(glm::dot(q, id)) >= 0.999999f || engine::angleBetween(q, id) <= 0) {
            transform.setRotation(id);
        } else {
            transform.setRotation(engine::rotateTowards(q, id, 1.5f * smooth * dt));
        }
    }
    return transform;
}

}  // namespace Tamsel::TamselExtensions
