// Cameras as scene files write them.
#include "engine/assets/registrar.h"
#include "engine/camera/camera.h"
#include "engine/camera/virtual_camera.h"

namespace engine {
namespace {

// Binds the names that scene files use to the members of the camera components, through constants
// whose construction during static initialisation does the registering.
const auto kCamera = Registrar<Camera>("Camera")
                         .field("fieldOfView", &Camera::fieldOfView)
                         .field("orthographic", &Camera::orthographic)
                         .field("orthographicSize", &Camera::orthographicSize)
                         .field("nearClip", &Camera::nearClip)
                         .field("farClip", &Camera::farClip)
                         .field("backgroundColor", &Camera::backgroundColor);

// The lens is not among these fields. CameraBrain copies the active rig's lens over the main
// Camera's view and clip values, whatever the scene gave them.
const auto kVirtualCamera = Registrar<VirtualCamera>("VirtualCamera")
                                .field("follow", &VirtualCamera::follow)
                                .field("lookAt", &VirtualCamera::lookAt)
                                .field("followOffset", &VirtualCamera::followOffset)
                                .field("damping", &VirtualCamera::damping)
                                .field("priority", &VirtualCamera::priority);

}  // namespace
}  // namespace engine
