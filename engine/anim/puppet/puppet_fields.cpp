// What template and level files may say about a puppet's settings and its muscles.
#include "engine/anim/puppet/puppet_settings.h"
#include "engine/assets/registrar.h"

namespace engine {
namespace {

// These strings are what data files spell, so renaming one breaks the files that use it, while
// reordering the list does not. HumanBone::Count, which the build takes as no parent or no end
// bone, has no name here.
const EnumRegistrar<HumanBone> kHumanBones("HumanBone",
                                           {{"Hips", HumanBone::Hips},
                                            {"Spine", HumanBone::Spine},
                                            {"Spine1", HumanBone::Spine1},
                                            {"Spine2", HumanBone::Spine2},
                                            {"Neck", HumanBone::Neck},
                                            {"Head", HumanBone::Head},
                                            {"HeadTopEnd", HumanBone::HeadTopEnd},
                                            {"LeftShoulder", HumanBone::LeftShoulder},
                                            {"LeftArm", HumanBone::LeftArm},
                                            {"LeftForeArm", HumanBone::LeftForeArm},
                                            {"LeftHand", HumanBone::LeftHand},
                                            {"RightShoulder", HumanBone::RightShoulder},
                                            {"RightArm", HumanBone::RightArm},
                                            {"RightForeArm", HumanBone::RightForeArm},
                                            {"RightHand", HumanBone::RightHand},
                                            {"LeftUpLeg", HumanBone::LeftUpLeg},
                                            {"LeftLeg", HumanBone::LeftLeg},
                                            {"LeftFoot", HumanBone::LeftFoot},
                                            {"LeftToeBase", HumanBone::LeftToeBase},
                                            {"RightUpLeg", HumanBone::RightUpLeg},
                                            {"RightLeg", HumanBone::RightLeg},
                                            {"RightFoot", HumanBone::RightFoot},
                                            {"RightToeBase", HumanBone::RightToeBase}});
// buildMuscle tests for Box and makes a capsule of anything else, while muscleThickness tests for
// Capsule and measures anything else as a box. A further shape has to be handled in both before it
// is named here.
const EnumRegistrar<MuscleShape> kShapes("MuscleShape", {{"Capsule", MuscleShape::Capsule},
                                                         {"Box", MuscleShape::Box}});

using M = MuscleSettings;
// Which fields count depends on the shape: radius is read for capsules, boxSize and boxCenter for
// boxes. endBone matters to both, as it sets a capsule's length and the twist direction of either
// one's joint. The mass must be above zero, since the joint pass divides by it: a child of 20 on a
// parent of 12 takes 0.375 of a gap and the parent 0.625.
const auto kMuscle = Registrar<M>("MuscleSettings")
                         .field("bone", &M::bone)
                         .field("parent", &M::parent)
                         .field("shape", &M::shape)
                         .field("endBone", &M::endBone)
                         .field("radius", &M::radius)
                         .field("boxSize", &M::boxSize)
                         .field("boxCenter", &M::boxCenter)
                         .field("mass", &M::mass)
                         .field("lowerLimit", &M::lowerLimit)
                         .field("upperLimit", &M::upperLimit);

using P = PuppetSettings;
// Drag, friction and joint damping are copied into the bodies, colliders and joints at build; the
// joint pass and settling values are read as the steps run. With a jointSlack of 0.01, a gap of
// 0.05 is closed by 0.04 in a pass, and jointPasses of zero leaves only the final walk that
// enforces jointCap. A living puppet uses pinnedSolverIterations, a dead one
// projectedSolverIterations if even one muscle is projected, otherwise solverIterations. Settling
// needs the energy to stay below settleEnergy for settleTime without a break.
const auto kPuppet = Registrar<P>("PuppetSettings")
                         .field("muscles", &P::muscles)
                         .field("drag", &P::drag)
                         .field("angularDrag", &P::angularDrag)
                         .field("friction", &P::friction)
                         .field("jointDamping", &P::jointDamping)
                         .field("jointPasses", &P::jointPasses)
                         .field("solverIterations", &P::solverIterations)
                         .field("pinnedSolverIterations", &P::pinnedSolverIterations)
                         .field("projectedSolverIterations", &P::projectedSolverIterations)
                         .field("jointSlack", &P::jointSlack)
                         .field("groundGive", &P::groundGive)
                         .field("jointCap", &P::jointCap)
                         .field("settleEnergy", &P::settleEnergy)
                         .field("settleTime", &P::settleTime);

}  // namespace
}  // namespace engine
