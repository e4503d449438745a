// The camera rigs as scene files write them.
#include "engine/assets/registrar.h"
#include "toolkit/camera/camera_follower_center.h"

namespace Tamsel {
namespace {
const auto kFollower = engine::Registrar<CameraFollowerCenter>("CameraFollowerCenter")
                           .field("smooth", &CameraFollowerCenter::smooth)
                           .field("myCamera", &CameraFollowerCenter::myCamera)
                           .field("onlyPlayer", &CameraFollowerCenter::onlyPlayer)
                           .field("start", &CameraFollowerCenter::start)
                           .field("center", &CameraFollowerCenter::center)
                           .field("player", &CameraFollowerCenter::player);
}  // namespace
}  // namespace Tamsel
