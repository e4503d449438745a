#include "engine/physics/bullet_world.h"

#include <algorithm>

#include "engine/physics/object_kinds.h"

namespace engine {

void BulletWorld::addDetached(btRigidBody& body) {
    // Outside the world Bullet files it under no island and no solver slot; a joint on it
    // puts it into the solver as a body that does not give way.
    body.setIslandTag(-1);
    body.setCompanionId(-1);
    detached_.push_back(&body);
}

void BulletWorld::removeDetached(btRigidBody& body) {
    std::erase(detached_, &body);
}

void BulletWorld::updateAabbs() {
    for (int i = 0; i < m_collisionObjects.size(); i++) {
        btCollisionObject* o = m_collisionObjects[i];
        if (!m_forceUpdateAllAabbs && !o->isActive()) continue;
        if (o->getUserIndex() == kColliderObjectKind) continue;
        updateSingleAabb(o);
    }
}

void BulletWorld::saveKinematicState(btScalar timeStep) {
    btDiscreteDynamicsWorld::saveKinematicState(timeStep);
    for (btRigidBody* b : detached_) {
        if (b->getActivationState() != ISLAND_SLEEPING) b->saveKinematicState(timeStep);
    }
}

}  // namespace engine
