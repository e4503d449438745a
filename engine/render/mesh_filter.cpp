/*
 * Registers MeshFilter and the names of the primitive types with the asset code. The work is done
 * by constructing the constants below, which happens at static initialisation, so no function here
 * has to be called.
 */
#include "engine/render/mesh_filter.h"

#include "engine/assets/registrar.h"
#include "engine/render/render_asset_fields.h"

namespace engine {

namespace {
// "None" is the default of MeshFilter::primitive, with which sharedMesh gives null unless a mesh
// is set.
const EnumRegistrar<PrimitiveType> kPrimitiveTypes("PrimitiveType",
                                                   {{"None", PrimitiveType::None},
                                                    {"Box", PrimitiveType::Box},
                                                    {"Sphere", PrimitiveType::Sphere},
                                                    {"Capsule", PrimitiveType::Capsule},
                                                    {"Cylinder", PrimitiveType::Cylinder},
                                                    {"Plane", PrimitiveType::Plane},
                                                    {"Quad", PrimitiveType::Quad},
                                                    {"Cone", PrimitiveType::Cone}});
// The mesh field is given its own reader, readMeshReference; the primitive field is registered
// without one.
const auto kRegistration = Registrar<MeshFilter>("MeshFilter")
                               .field("mesh", &MeshFilter::mesh, readMeshReference)
                               .field("primitive", &MeshFilter::primitive);
}  // namespace

}  // namespace engine
