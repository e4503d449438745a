/*
 * Registers the names of two enums with the engine while statics are initialised. Each name is
 * paired with its value by hand, so a new enumerator needs its own entry here to have a name.
 */
#include "toolkit/mesh/mesh_gpu_type.h"

#include "engine/assets/registrar.h"

namespace Tamsel {

static const engine::EnumRegistrar<MeshGPUType> kMeshGPUTypes("MeshGPUType",
                                                              {{"Dynamic", MeshGPUType::Dynamic},
                                                               {"Static", MeshGPUType::Static}});

static const engine::EnumRegistrar<ColliderType> kColliderTypes("ColliderType",
                                                                {{"None", ColliderType::None},
                                                                 {"Box", ColliderType::Box},
                                                                 {"Cap", ColliderType::Cap},
                                                                 {"Sphere", ColliderType::Sphere}});

}  // namespace Tamsel
