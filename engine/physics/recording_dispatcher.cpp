/*
 * Runs Bullet's usual narrow phase for a pair, then records the pair's algorithm if either object
 * is awake. The list grows until clearTouched empties it.
 */
#include "engine/physics/recording_dispatcher.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace engine {

RecordingDispatcher::RecordingDispatcher(btCollisionConfiguration* config)
    : btCollisionDispatcher(config) {
    setNearCallback(&RecordingDispatcher::nearCallback);
}

void RecordingDispatcher::nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                       const btDispatcherInfo& info) {
    // This must run first: it creates the pair's algorithm when needed, and a pair it filters out
    // may still have none.
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (pair.m_algorithm && (o0->isActive() || o1->isActive())) {
        static_cast<RecordingDispatcher&>(dispatcher).touched_.push_back(pair.m_algorithm);
    }
}

}  // namespace engine
