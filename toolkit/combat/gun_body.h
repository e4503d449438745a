#pragma once
#include "engine/core/transform.h"
#include "engine/core/transform_handle.h"

namespace Tamsel {

// One barrel of a gun.
struct GunBody {
    engine::Handle<engine::Transform> gun;     // turns toward its target
    engine::Handle<engine::Transform> muzzle;  // where bullets start; may carry an IGunFire
    engine::Handle<engine::Transform> grip;    // recoils on every shot
};

}  // namespace Tamsel
