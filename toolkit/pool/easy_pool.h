#pragma once

namespace Tamsel {

// Implemented by a component on a pooled object that must reset itself when the pool hands
// the object out or takes it back.
class IEasyPool {
  public:
    virtual ~IEasyPool() = default;
    // Called before the object is activated, so a reused object is still inactive here.
    virtual void OnObjectUsing() = 0;
    // Called once per return, before the object joins its idle queue.
    virtual void OnObjectRecycle() = 0;
};

}  // namespace Tamsel
