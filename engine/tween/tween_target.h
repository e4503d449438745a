#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/core/handle.h"

namespace engine {

class Transform;

// What a tween belongs to: kill-by-target finds it through this. A scene object or a
// component is held weakly, and a tween whose target is destroyed is dropped without a
// call; a transform stands for its object. An opaque id (any number the caller picks)
// never dies. The empty target belongs to nothing.
class TweenTarget {
  public:
    TweenTarget() = default;
    TweenTarget(std::nullptr_t) {}
    TweenTarget(const HandleTarget* target);
    TweenTarget(const Transform* transform);
    TweenTarget(const Transform& transform) : TweenTarget(&transform) {}
    static TweenTarget id(uint64_t id);

    bool empty() const { return kind_ == Kind::None; }
    // False once a held object or component has been destroyed.
    bool alive() const;

    bool operator==(const TweenTarget& o) const {
        return kind_ == o.kind_ && index_ == o.index_ && generation_ == o.generation_ &&
               id_ == o.id_;
    }

  private:
    enum class Kind : uint8_t { None, Handle, Id };
    Kind kind_ = Kind::None;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
    uint64_t id_ = 0;
};

}  // namespace engine
