#pragma once
#include <vector>

#include "engine/core/component.h"
#include "toolkit/carry/gold/gold_interfaces.h"
#include "toolkit/carry/queue_stuff.h"
#include "toolkit/core/interface_ref.h"

namespace Tamsel {

// The stack of gold a carrier holds, bottom first. Each put takes the next free cell of the
// grid; the top pieces form a tail that sways while the carrier moves.
class GoldBag : public engine::Component, public IGoldItemOnBag {
  public:
    bool smoothAll = false;
    int smoothCount = 8;
    int moreThan = 3;
    engine::Vec2 smoothSetting{15, 1.5f};
    engine::Handle<engine::Transform> UI;
    InterfaceRef<IGoldBagHolder> holder;
    QueueStuff stuff{1, 1, 2000};
    std::vector<engine::Handle<engine::Transform>> myStuff;
    bool firstTrigger = true;

    const std::vector<engine::Handle<engine::Transform>>& MyStuff() const { return myStuff; }
    bool StuffFull() const { return stuff.IsFull(); }

    void onStart() override;

    // False when the grid is full.
    bool Put(engine::SceneObject* item);
    void DropAll();
    // Sends the top piece to the target; false when the bag is empty.
    bool Spend(engine::Transform* target);
    void Show(bool show);

    float GetSpeed() override;
    engine::Transform* LastOne(engine::Transform* self) override;

    // Which pieces sway, and at which place of the tail.
    void SmoothSet();

  private:
    void UpdateUI();

    engine::Vec3 startLocalPosition_{0};
};

}  // namespace Tamsel
