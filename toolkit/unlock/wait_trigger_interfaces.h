#pragma once

namespace engine {
class Collider;
}

namespace Tamsel {

// Someone a wait trigger times.
class IWaitTriggerPerson {
  public:
    virtual ~IWaitTriggerPerson() = default;
    // 0 counts as standing still.
    virtual float GetSpeed() { return 0; }
};

// Told when a person has waited long enough.
class IWaitTrigger {
  public:
    virtual ~IWaitTrigger() = default;
    // A countdown of `time` seconds has begun.
    virtual void TriggerBefore(float) {}
    virtual void TriggerEnter(engine::Collider* other) = 0;
    virtual void TriggerExit(engine::Collider*) {}
};

// Shows a wait trigger's countdown.
class IWaitTriggerUI {
  public:
    virtual ~IWaitTriggerUI() = default;
    virtual void TriggerEnter(float time) = 0;
    virtual void TriggerExit() {}
};

}  // namespace Tamsel
