#pragma once
#include "engine/core/time.h"
#include "toolkit/core/component_has_default.h"
#include "toolkit/unlock/wait_on_stop_clock.h"

namespace Tamsel {

// The still-standing wait trigger on a settings asset, as a base for triggers with settings
// of their own. Every expiry fires and restarts the clock; with mustStop cleared a moving
// person is timed too.
template <class TSetting>
class WaitTriggerOnStopComponentSetting : public ComponentSetting<TSetting>,
                                          public WaitOnStopClock {
  public:
    bool mustStop = true;

    void onStart() override { FindReceiver(*this); }
    void onTriggerStay(engine::Collider& other) override {
        Stay(other, this->time().deltaTime, {mustStop, false, nullptr});
    }
    void onTriggerExit(engine::Collider& other) override { Exit(other); }
};

}  // namespace Tamsel
