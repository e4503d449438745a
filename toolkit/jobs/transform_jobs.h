#pragma once
#include <cstddef>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <span>

#include "engine/jobs/transform_access_array.h"

// Records of the jobs that run over transforms. Each Execute writes only the transform it
// is given.
namespace Tamsel {

// Places transform i: position to[i], rotation of the Euler degrees rotation[i] (each local
// or world by its flag) and local scale scale[i].
struct TransformSetMRSJob {
    bool localPosition = false;
    std::span<const glm::vec3> to;
    bool localRotation = false;
    std::span<const glm::vec3> rotation;
    std::span<const glm::vec3> scale;

    void Execute(std::size_t index, engine::TransformAccess& transform) const;
};

// Moves the position (local or world) from f, or from where it is when useFrom is clear,
// toward `to` by smooth * time clamped to [0, 1].
struct MovePosition {
    bool local = false;
    bool useFrom = false;
    glm::vec3 f{0};
    glm::vec3 to{0};
    float smooth = 0;
    float time = 0;

    void Execute(std::size_t index, engine::TransformAccess& transform) const;
};

// Turns the rotation (local or world) toward `to` by smooth * time clamped to [0, 1].
struct MoveRotation {
    bool local = false;
    glm::quat to{1, 0, 0, 0};
    float smooth = 0;
    float time = 0;

    void Execute(std::size_t index, engine::TransformAccess& transform) const;
};

// As MoveRotation, toward the rotation of Euler degrees `to`.
struct MoveRotationEulerAngles {
    bool local = false;
    glm::vec3 to{0};
    float smooth = 0;
    float time = 0;

    void Execute(std::size_t index, engine::TransformAccess& transform) const;
};

// One step of a flight: position from `old` toward `to` by smooth * time and rotation from
// the Euler degrees oldA toward toA by rotateSmooth * time, both factors clamped to [0, 1],
// each written local or world by its flag.
struct TransformMoveAndLocalRotationJob {
    bool localPosition = false;
    glm::vec3 old{0};
    glm::vec3 to{0};
    bool localRotation = false;
    glm::vec3 oldA{0};
    glm::vec3 toA{0};
    float time = 0;
    float smooth = 0;
    float rotateSmooth = 0;

    void Execute(std::size_t index, engine::TransformAccess& transform) const;
};

}  // namespace Tamsel
