#pragma once
#include <vector>

#include "toolkit/carry/gold/gold_item.h"
#include "toolkit/jobs/transform_jobs.h"

namespace Tamsel {

// Loose in the level: physics on, looking for a carrier within reach.
class GoldItemTypeGround : public GoldItemState {
  public:
    int maxColliders = 10;

    void StateEnter(engine::Component* owner) override;
    void StateUpdate(engine::Component* owner) override;

  private:
    std::vector<engine::Collider*> found_;
};

// Flying to its cell, pulled harder every frame.
class GoldItemTypeFlyToTop : public GoldItemState {
  public:
    float speed = 7;
    float rotateSpeed = 20;
    TransformMoveAndLocalRotationJob job;

    void StateEnter(engine::Component* owner) override;
    void StateUpdate(engine::Component* owner) override;
    void StateExit(engine::Component* owner) override;

  private:
    void LockToBag();
};

// Arrived: keeps over the piece below until that one has settled.
class GoldItemTypeFollowTop : public GoldItemState {
  public:
    engine::Handle<GoldItem> last;

    void StateEnter(engine::Component* owner) override;
    void StateUpdate(engine::Component* owner) override;
    void StateExit(engine::Component* owner) override;
};

// Settled in the bag: sways back while the carrier moves, springs or eases back when it stops.
class GoldItemTypeInPag : public GoldItemState {
  public:
    bool first = false;

    void StateEnter(engine::Component* owner) override;
    void StateUpdate(engine::Component* owner) override;

  private:
    void MoveInBag(const engine::Vec3& home, float smooth, float frameTime);
    void DoBounceBack(const engine::Vec3& home);
};

}  // namespace Tamsel
