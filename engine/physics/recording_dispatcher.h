#pragma once
#include <vector>

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>

class btCollisionAlgorithm;

namespace engine {

// Bullet's dispatcher, noting the pairs it brought up to date with something awake, so that
// the contact pass after the step visits those instead of every pair there is. It only
// records; nothing else runs inside Bullet.
class RecordingDispatcher : public btCollisionDispatcher {
public:
    explicit RecordingDispatcher(btCollisionConfiguration* config);

    const std::vector<btCollisionAlgorithm*>& touched() const { return touched_; }
    void clearTouched() { touched_.clear(); }

private:
    static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info);

    std::vector<btCollisionAlgorithm*> touched_;
};

}  // namespace engine
