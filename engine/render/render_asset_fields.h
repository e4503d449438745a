#pragma once
#include <memory>
#include <vector>

#include "engine/assets/read_context.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

// Render assets as fields of object files. Both report through the context and keep the
// default on a bad value.
//  - A mesh is an asset path: "meshes/crate.json" (the JSON mesh format) or
//    "meshes/crate.obj"; each file is read once and shared.
//  - Materials are a list of asset paths of material files; every user of a file shares the
//    one material, so a change made to it at run time shows on all of them.
bool readMeshReference(const Json& value, std::shared_ptr<const Mesh>& out, ReadContext& ctx);
bool readMaterialList(const Json& value, std::vector<MaterialRef>& out, ReadContext& ctx);

}  // namespace engine
