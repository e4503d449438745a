/*
 * Describes the weapon numbers to the asset registry during static initialization, pairing a text
 * key with each member of the struct.
 */
#include "toolkit/combat/player_weapon_setting.h"

#include "engine/assets/registrar.h"

namespace Tamsel {
namespace {

// The key is a plain string: renaming a member does not rename its key, and a new member needs its
// own line.
const auto kSetting = engine::Registrar<PlayerWeaponSetting>("PlayerWeaponSetting")
                          .field("layer", &PlayerWeaponSetting::layer)
                          .field("bullet", &PlayerWeaponSetting::bullet)
                          .field("deadType", &PlayerWeaponSetting::deadType)
                          .field("lockTargetCount", &PlayerWeaponSetting::lockTargetCount)
                          .field("attack", &PlayerWeaponSetting::attack)
                          .field("interval", &PlayerWeaponSetting::interval)
                          .field("bulletSpeed", &PlayerWeaponSetting::bulletSpeed)
                          .field("rotateSmooth", &PlayerWeaponSetting::rotateSmooth);

}  // namespace
}  // namespace Tamsel
