/*
 * Reaches shared services through the owning object and reports changes of the enabled flag.
 */
#include "engine/core/component.h"

#include "engine/core/runtime.h"

namespace engine {

Transform& Component::transform() const {
    return object_->transform();
}
Runtime& Component::runtime() const {
    return object_->runtime();
}
const Time& Component::time() const {
    return object_->runtime().time();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Stored before the calls below, so that both see the new value. object_ is null until the
    // component is attached.
    enabled_ = enabled;
    if (object_) object_->scene().changed(*this);
    if (created_) object_->runtime().refreshLive(*this);
}

bool Component::isActiveAndEnabled() const {
    return !destroyed_ && enabled_ && object_->activeInHierarchy() && !object_->isDestroyed();
}

}  // namespace engine
