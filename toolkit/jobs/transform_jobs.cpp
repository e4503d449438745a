/*
 * Applies placement and movement records to the one transform handed to each Execute. The small
 * read and write helpers pick local or world space, so the records themselves only work out
 * values. Movement goes through a clamped factor and then a linear or quaternion blend.
 */
#include "toolkit/jobs/transform_jobs.h"

#include "engine/core/math.h"
#include "toolkit/jobs/job_math.h"

namespace Tamsel {

namespace {

glm::vec3 readPosition(const engine::TransformAccess& t, bool local) {
    return local ? t.localPosition() : t.position();
}
void writePosition(engine::TransformAccess& t, bool local, const glm::vec3& p) {
    if (local) {
        t.setLocalPosition(p);
    } else {
        t.setPosition(p);
    }
}
glm::quat readRotation(const engine::TransformAccess& t, bool local) {
    return local ? t.localRotation() : t.rotation();
}
void writeRotation(engine::TransformAccess& t, bool local, const glm::quat& q) {
    if (local) {
        t.setLocalRotation(q);
    } else {
        t.setRotation(q);
    }
}

}  // namespace

void TransformSetMRSJob::Execute(std::size_t index, engine::TransformAccess& transform) const {
    // The three spans are read at the transform's own index, so each needs an entry for every
    // transform the job runs over.
    transform.setLocalScale(scale[index]);
    writePosition(transform, localPosition, to[index]);
    writeRotation(transform, localRotation, engine::quatFromEuler(rotation[index]));
}

void MovePosition::Execute(std::size_t, engine::TransformAccess& transform) const {
    // With useFrom clear, each call starts from the last written position and closes a share of
    // the remaining gap: at factor 0.5 toward 10, 0 becomes 5, then 7.5. With useFrom set,
    // repeating a call gives the same position.
    const glm::vec3 from = useFrom ? f : readPosition(transform, local);
    writePosition(transform, local, JobMath::Lerp(from, to, JobMath::Factor(smooth, time)));
}

void MoveRotation::Execute(std::size_t, engine::TransformAccess& transform) const {
    const glm::quat from = readRotation(transform, local);
    writeRotation(transform, local, JobMath::NLerp(from, to, JobMath::Factor(smooth, time)));
}

void MoveRotationEulerAngles::Execute(std::size_t index, engine::TransformAccess& transform) const {
    MoveRotation{local, engine::quatFromEuler(to), smooth, time}.Execute(index, transform);
}

void TransformMoveAndLocalRotationJob::Execute(std::size_t,
                                               engine::TransformAccess& transform) const {
    writePosition(transform, localPosition, JobMath::Lerp(old, to, JobMath::Factor(smooth, time)));
    // Blending quaternions takes the shorter way round: from 0 to 270 degrees about one axis it
    // turns back by 90, not forward by 270.
    const glm::quat rotation =
        JobMath::NLerp(engine::quatFromEuler(oldA), engine::quatFromEuler(toA),
                       JobMath::Factor(rotateSmooth, time));
    writeRotation(transform, localRotation, rotation);
}

}  // namespace Tamsel
