/*
 * Carries an object along a path by distance and ties that to its time out of the pool. onUpdate
 * advances distanceTravelled and places the object; OnObjectUsing subscribes to path changes, and
 * OnObjectRecycle unsubscribes and clears the travel state. pathComponent must be set before
 * OnObjectUsing, which otherwise returns without listening.
 */
#include "toolkit/props/path_new_follower.h"

#include "engine/assets/registrar.h"
#include "toolkit/pool/dict_pool.h"

namespace Tamsel {

static const auto kRegistration =
    engine::Registrar<PathNewFollower>("PathNewFollower")
        .field("pathComponent", &PathNewFollower::pathComponent)
        .field("endOfPathInstruction", &PathNewFollower::endOfPathInstruction)
        .field("speed", &PathNewFollower::speed)
        .field("run", &PathNewFollower::run)
        .field("distanceTravelled", &PathNewFollower::distanceTravelled);

void PathNewFollower::onUpdate() {
    engine::BezierPathComponent* path = pathComponent.get();
    if (!path || !run) return;
    distanceTravelled += speed * time().deltaTime;
    transform().setPositionAndRotation(
        path->pointAtDistance(distanceTravelled, endOfPathInstruction),
        path->rotationAtDistance(distanceTravelled, endOfPathInstruction));
    // Tested after the move, so that the object already stands at the end when OnStop runs the
    // callback or gives it back to the pool.
    if (endOfPathInstruction == engine::EndOfPathInstruction::Stop &&
        distanceTravelled >= path->length()) {
        OnStop();
    }
}

void PathNewFollower::OnStop() {
    if (callback) {
        callback();
        return;
    }
    if (DictPool* pool = DictPool::Require("PathNewFollower.OnStop")) pool->Destroy(&object());
}

void PathNewFollower::OnPathChanged() {
    if (engine::BezierPathComponent* path = pathComponent.get()) {
        // On a reshaped path the old distance names a different spot; keeping it would make the
        // object jump on the next update.
        distanceTravelled = path->closestDistanceAlongPath(transform().position());
    }
}

void PathNewFollower::OnObjectUsing() {
    engine::BezierPathComponent* path = pathComponent.get();
    if (!path) return;
    // Handed out again without a return in between: one listener is enough.
    StopListening();
    listener_ = path->updated.add([this] { OnPathChanged(); }, this);
    // Remembered apart from pathComponent, so that the listener is removed from the path it was
    // added to even if pathComponent has been pointed elsewhere since.
    listened_ = path;
}

void PathNewFollower::OnObjectRecycle() {
    distanceTravelled = 0;
    transform().setPositionAndRotation(engine::Vec3(0), engine::identityQuat());
    StopListening();
    pathComponent.reset();
    run = false;
}

void PathNewFollower::StopListening() {
    if (engine::BezierPathComponent* path = listened_.get()) path->updated.remove(listener_);
    listened_.reset();
    listener_ = 0;
}

}  // namespace Tamsel
