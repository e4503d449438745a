#pragma once

namespace Tamsel {

// A display of a character's health.
class IHealthUI {
  public:
    virtual ~IHealthUI() = default;
    virtual void Set(float total) = 0;
    // silence: change the value without drawing attention to the display.
    virtual void ChangeHealth(float health, bool silence) = 0;
};

}  // namespace Tamsel
