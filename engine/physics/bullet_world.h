#pragma once
#include <btBulletDynamicsCommon.h>

#include <vector>

namespace engine {

// Bullet's world with two of its per-step walks cut to what our objects need. Our colliders'
// own objects (static colliders and triggers riding on bodies) are placed, box and all, by
// the world's sync when they move, so the step's box update passes them by. Kinematic bodies
// without a shape (what a trigger rides on, a hand a joint may hold) stay out of the
// collision world: nothing can touch them or find them, so they cost no box or broadphase
// work; they still get their speed from their motion each step, for the joints that hold on
// to them.
class BulletWorld final : public btDiscreteDynamicsWorld {
  public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    void addDetached(btRigidBody& body);
    void removeDetached(btRigidBody& body);

  protected:
    void updateAabbs() override;
    void saveKinematicState(btScalar timeStep) override;

  private:
    std::vector<btRigidBody*> detached_;
};

}  // namespace engine
