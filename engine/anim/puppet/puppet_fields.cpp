// What template and level files may say about a puppet's settings and its muscles.
#include <vector>

#include "engine/anim/puppet/puppet_settings.h"
#include "engine/assets/registrar.h"

namespace engine {
namespace {

// Bones by the names the skeleton's objects carry.
const bool kHumanBones = [] {
    std::vector<std::pair<std::string, int64_t>> names;
    for (int b = 0; b < kHumanBoneCount; ++b)
        names.emplace_back(std::string(humanBoneName(static_cast<HumanBone>(b))), b);
    TypeRegistry::instance().addEnum("HumanBone", typeid(HumanBone), std::move(names));
    return true;
}();
const EnumRegistrar<MuscleShape> kShapes("MuscleShape", {{"Capsule", MuscleShape::Capsule},
                                                         {"Box", MuscleShape::Box}});

using M = MuscleSettings;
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
const auto kPuppet = Registrar<P>("PuppetSettings")
                         .field("muscles", &P::muscles)
                         .field("drag", &P::drag)
                         .field("angularDrag", &P::angularDrag)
                         .field("friction", &P::friction)
                         .field("jointDamping", &P::jointDamping)
                         .field("jointPasses", &P::jointPasses)
                         .field("solverIterations", &P::solverIterations)
                         .field("jointSlack", &P::jointSlack)
                         .field("groundGive", &P::groundGive)
                         .field("jointCap", &P::jointCap)
                         .field("settleEnergy", &P::settleEnergy)
                         .field("settleTime", &P::settleTime);

}  // namespace
}  // namespace engine
