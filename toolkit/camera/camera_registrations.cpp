// The camera rigs and lens helpers as scene files write them.
#include "engine/assets/registrar.h"
#include "toolkit/camera/camera_follower_center.h"
#include "toolkit/camera/camera_manager.h"
#include "toolkit/camera/close_shot_camera.h"

namespace Tamsel {
namespace {
// Building the constant during static initialisation is what registers the type, so nothing has to
// call or name it. Each string is the key used in scene files and is separate from the member
// pointer beside it: a member can be renamed without touching scenes, while changing a string cuts
// off scenes already written with it.
const auto kFollower = engine::Registrar<CameraFollowerCenter>("CameraFollowerCenter")
                           .field("smooth", &CameraFollowerCenter::smooth)
                           .field("myCamera", &CameraFollowerCenter::myCamera)
                           .field("onlyPlayer", &CameraFollowerCenter::onlyPlayer)
                           .field("start", &CameraFollowerCenter::start)
                           .field("center", &CameraFollowerCenter::center)
                           .field("player", &CameraFollowerCenter::player)
                           .field("temporary", &CameraFollowerCenter::temporary)
                           .field("toggle", &CameraFollowerCenter::toggle)
                           .field("moveToggle", &CameraFollowerCenter::moveToggle);

// defaultV and cache are left out, so a scene cannot set them. The first starts at 40 until code
// changes it, and the second is a handle to a tween, which exists only at run time.
const auto kManager = engine::Registrar<CameraManager>("CameraManager")
                          .field("smooth", &CameraManager::smooth)
                          .field("myCamera", &CameraManager::myCamera)
                          .field("isBlinkChangePlayer", &CameraManager::isBlinkChangePlayer)
                          .field("isFollowPlayer", &CameraManager::isFollowPlayer)
                          .field("isFollowPlayerToggle", &CameraManager::isFollowPlayerToggle)
                          .field("pause", &CameraManager::pause)
                          .field("player", &CameraManager::player)
                          .field("player2", &CameraManager::player2)
                          .field("temporary", &CameraManager::temporary);

// normal is not listed because onStart takes it from the lens; only the close-up size comes from
// the scene.
const auto kCloseShot = engine::Registrar<CloseShotCamera>("CloseShotCamera")
                            .field("toggle", &CloseShotCamera::toggle)
                            .field("vCamera", &CloseShotCamera::vCamera)
                            .field("close", &CloseShotCamera::close);

// m_RelativeRotation is not listed because onStart takes it from the parent.
const auto kLookAt = engine::Registrar<UiLookAtCamera>("UiLookAtCamera")
                         .field("m_UseRelativeRotation", &UiLookAtCamera::m_UseRelativeRotation)
                         .field("x", &UiLookAtCamera::x);
}  // namespace
}  // namespace Tamsel
