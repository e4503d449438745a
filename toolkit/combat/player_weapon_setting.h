#pragma once
#include "engine/assets/assets.h"
#include "engine/assets/object_template.h"
#include "engine/physics/layers.h"
#include "toolkit/combat/person_dead_type.h"

namespace Tamsel {

// The numbers of a weapon, shared by every weapon that uses the asset.
struct PlayerWeaponSetting {
    // Layers whose colliders are targets and bullet victims.
    engine::LayerMask layer = 0;
    // Fired from the keyed pool; its root carries an IBullet.
    engine::AssetRef<engine::ObjectTemplate> bullet;
    PersonDeadType deadType = PersonDeadType::Blood;
    // Targets locked at once: one barrel each.
    int lockTargetCount = 1;
    float attack = 1;        // damage per bullet
    float interval = 0.75f;  // seconds between shots of one barrel
    float bulletSpeed = 20;
    // How fast the holder's body turns back to rest with nothing locked.
    float rotateSmooth = 10;
};

}  // namespace Tamsel
