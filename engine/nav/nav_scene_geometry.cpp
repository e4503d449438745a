/*
 * Builds bake input from the colliders found in the runtime. Each one passes a filter for static,
 * solid ground, and those that pass are added to the geometry as world-space boxes, capsules or
 * meshes.
 */
#include "engine/nav/nav_scene_geometry.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_obstacle.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"

namespace engine {

namespace {

// A level being replaced is destroyed at the end of the frame; its ground must not count.
bool leaving(const SceneObject& o) {
    // A parent's pending destruction takes its children along, so the whole chain is checked.
    for (const Transform* t = &o.transform(); t; t = t->parent()) {
        if (t->object().isPendingDestroy()) return true;
    }
    return false;
}

bool cutAtRunTime(const SceneObject& o) {
    const NavObstacle* obstacle = o.getComponent<NavObstacle>();
    return obstacle && obstacle->isActiveAndEnabled();
}

bool bakes(Collider& c, uint32_t layerMask) {
    SceneObject& o = c.object();
    // The mask with 31 keeps the shift within 32 bits, so layer 33 tests bit 1. Agents are looked
    // for up the hierarchy, obstacles on the collider's own object.
    return c.isActiveAndEnabled() && !c.isTrigger() && !c.attachedRigidBody() &&
           (layerMask & (1u << (o.layer() & 31))) != 0 && !leaving(o) &&
           !o.getComponentInParent<NavAgent>() && !cutAtRunTime(o);
}

// The collider's centre offset in world space, scaled with the object as physics scales it.
Vec3 shapeCenter(const Collider& c) {
    const Transform& t = c.transform();
    // The scale keeps its sign here: a centre at x = 1 under a scale of -2 lands at -2, on the
    // mirrored side.
    return t.position() + t.rotation() * (c.center() * t.lossyScale());
}

void addCollider(NavGeometry& g, Collider& c) {
    const Transform& t = c.transform();
    const Vec3 scale = glm::abs(t.lossyScale());
    if (auto* box = dynamic_cast<BoxCollider*>(&c)) {
        g.addBox(shapeCenter(c), glm::abs(box->size()) * scale * 0.5f, t.rotation());
    } else if (auto* sphere = dynamic_cast<SphereCollider*>(&c)) {
        const Vec3 centre = shapeCenter(c);
        // A capsule whose ends coincide is a sphere; the largest scale keeps it round.
        g.addCapsule(centre, centre, sphere->radius() * std::max({scale.x, scale.y, scale.z}));
    } else if (auto* capsule = dynamic_cast<CapsuleCollider*>(&c)) {
        Vec3 bottom, top;
        capsule->worldSegment(bottom, top);
        const int axis = capsule->direction();
        // The two axes across the capsule: for direction 1 (y) these are z and x, and the larger
        // scale widens the radius.
        const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
        g.addCapsule(bottom, top, capsule->radius() * across);
    } else if (auto* mesh = dynamic_cast<MeshCollider*>(&c)) {
        const std::vector<int> indices(mesh->indices().begin(), mesh->indices().end());
        // Unlike the sizes above, the mesh takes the signed scale, so mirrored objects stay
        // mirrored.
        g.addMesh(mesh->vertices(), indices,
                  trsMatrix(shapeCenter(c), t.rotation(), t.lossyScale()));
    }
}

}  // namespace

NavGeometry collectStaticNavGeometry(Runtime& runtime, uint32_t layerMask) {
    NavGeometry g;
    for (Collider* c : runtime.findAll<Collider>()) {
        if (bakes(*c, layerMask)) addCollider(g, *c);
    }
    return g;
}

}  // namespace engine
