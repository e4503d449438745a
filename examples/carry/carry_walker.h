#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/input/on_screen_joystick.h"
#include "toolkit/carry/gold/gold_bag.h"
#include "toolkit/carry/gold/gold_interfaces.h"
#include "toolkit/unlock/unlock_area.h"
#include "toolkit/unlock/unlock_interfaces.h"
#include "toolkit/unlock/wait_trigger_interfaces.h"

namespace Tamsel::showcase {

// The showcase's carrier: walks its route, collects the gold it passes into its bag, and at
// each unlock area stands and pays with pieces from the bag until the area opens. While the
// stick is deflected a person steers it instead (up on the stick walks away from the camera);
// released, it walks on to its next stop.
class CarryWalker : public engine::Component,
                    public IGoldBagHolder,
                    public IUnlockPerson,
                    public IWaitTriggerPerson {
  public:
    struct Stop {
        engine::Vec3 position{0};
        // Stand here until this area is paid; none to walk straight on.
        engine::Handle<UnlockArea> area;
    };

    engine::Handle<GoldBag> bag;
    std::vector<Stop> route;
    float walkSpeed = 3;
    engine::Handle<engine::OnScreenJoystick> joystick;

    size_t StopIndex() const { return next_; }

    void onUpdate() override;

    float GetSpeed() override { return speed_; }
    bool CanPut() override { return bag && !bag->StuffFull(); }
    bool PutToBag(engine::SceneObject* gold) override { return bag && bag->Put(gold); }
    bool UseManager() override { return false; }
    // Pays with pieces from the bag, which fly to the area being paid.
    bool PayGold(int needPay) override;

  private:
    float speed_ = 0;
    size_t next_ = 0;
};

}  // namespace Tamsel::showcase
