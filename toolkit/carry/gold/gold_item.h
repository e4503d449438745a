#pragma once
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/rigid_body.h"
#include "engine/tween/curve.h"
#include "toolkit/carry/gold/gold_interfaces.h"
#include "toolkit/carry/gold/gold_item_type.h"
#include "toolkit/core/interface_ref.h"
#include "toolkit/pool/easy_pool.h"
#include "toolkit/state/singleton_state.h"

namespace Tamsel {

class GoldItem;
using GoldItemState = StateNormalBase<GoldItem>;

// A collectible gold piece: loose on the ground until a carrier comes within reach, then
// flown into the carrier's bag, where it sways while the carrier moves; spent pieces fly
// to their target and go back to the pool.
class GoldItem : public SingletonState<GoldItemType, GoldItemState>,
                 public IGoldStuff,
                 public IEasyPool {
  public:
    GoldItem() { autoName = true; }

    engine::LayerMask layer = 0;
    bool bounceAni = false;
    engine::Curve bounce;
    engine::Curve curve;
    std::vector<engine::Handle<engine::Collider>> myCollider;
    engine::Handle<engine::RigidBody> rig;
    engine::Vec3 size{0};
    float rotationX = 0;
    int moreThen = 10;
    bool IsSmooth = false;
    float Smooth = 10;
    bool Grounded = false;
    float GroundedOffset = -0.14f;
    float GroundedRadius = 0.34f;
    engine::LayerMask GroundLayers = 0;
    engine::Handle<engine::Transform> owner;
    engine::Vec3 myId{0};
    bool animating = false;
    int myIndex = 0;
    int goldCount = 0;
    InterfaceRef<IGoldItemOnBag> holder;
    engine::Handle<engine::Transform> oldParent;
    engine::Handle<engine::Transform> lastFollow;
    bool inBouncing = false;
    engine::Handle<engine::Transform> trigger;

    void SetDefault() override;
    void onStart() override;
    void onPhysicsStep() override;
    // Gold pieces pass nothing on while a collider stays in their triggers.
    void onTriggerStay(engine::Collider&) override {}

    void Put(engine::Transform* bag, engine::Transform* last) override;
    void Drop() override;
    void Spend(engine::Transform* target) override;
    void SmoothSet(bool use, float s, int index, int total) override;
    void ThrowGold(bool force);

    void OnObjectUsing() override;
    void OnObjectRecycle() override;

    // Used by the states.
    void Hold(bool hold);
    void NotifyManager();
    void CheckGrounded();
    engine::Vec3 Home() const { return size * myId; }

  private:
    engine::RigidBody* body() const { return rig.get(); }
};

}  // namespace Tamsel
