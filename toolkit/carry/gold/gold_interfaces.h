#pragma once
#include "toolkit/carry/gold/gold_item_type.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace Tamsel {

// The carrier a gold bag hangs on.
class IGoldBagHolder {
  public:
    virtual ~IGoldBagHolder() = default;
    virtual float GetSpeed() = 0;
    virtual bool CanPut() = 0;
    // Expected to end in GoldBag::Put.
    virtual bool PutToBag(engine::SceneObject* gold) = 0;
};

// The bag as the pieces in it see it.
class IGoldItemOnBag {
  public:
    virtual ~IGoldItemOnBag() = default;
    virtual float GetSpeed() = 0;
    virtual void InBag(engine::Transform*) {}
    virtual engine::Transform* LastOne(engine::Transform* self) = 0;
};

// A piece that can be carried in a bag.
class IGoldStuff {
  public:
    virtual ~IGoldStuff() = default;
    virtual void Put(engine::Transform*, engine::Transform*) {}
    virtual void Drop() {}
    virtual void Spend(engine::Transform*) {}
    virtual void SmoothSet(bool, float, int, int) {}
};

// Hears of a piece's state changes and of its return to the pool.
class IGoldManager {
  public:
    virtual ~IGoldManager() = default;
    virtual void ChangeType(engine::Transform* gold, GoldItemType type) = 0;
    virtual void Recycle(engine::Transform* gold) = 0;
};

// Shows how many pieces a bag holds.
class IBagCount {
  public:
    virtual ~IBagCount() = default;
    virtual void BagCountChange(int total) = 0;
};

}  // namespace Tamsel
