#pragma once

namespace Tamsel {

// Someone who pays for an unlock area.
class IUnlockPerson {
  public:
    virtual ~IUnlockPerson() = default;
    // Pay from the currency store instead of from this person.
    virtual bool UseManager() { return true; }
    virtual bool PayGold(int) { return false; }
};

// What an unlock area opens once it is paid.
class IUnlockArea {
  public:
    virtual ~IUnlockArea() = default;
    virtual void Unlock(bool open) = 0;
    virtual int NeedGold() = 0;
};

}  // namespace Tamsel
