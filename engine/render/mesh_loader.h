#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/render/mesh.h"

namespace engine {

// Meshes from files:
//  - Wavefront OBJ (v, vt, vn, f with any polygon, negative indices; each "usemtl" starts a
//    sub-mesh). OBJ is right-handed, so x is mirrored into this left-handed world, keeping
//    faces outward and v measured from the top.
//  - JSON: {"name": "...", "positions": [[x, y, z], ...], "normals": [...], "uvs": [[u, v], ...],
//    "indices": [...]} or "subMeshes": [[...], [...]] in place of "indices"; coordinates are
//    already this world's; missing normals are computed.
// The format follows the extension (.obj, .json). Problems give null, with `error` naming the
// file and the line or JSON path.
std::shared_ptr<Mesh> loadMesh(const std::string& path, std::string* error = nullptr);
std::shared_ptr<Mesh> parseObjMesh(std::string_view text, const std::string& sourceName,
                                   std::string* error);
std::shared_ptr<Mesh> parseJsonMesh(std::string_view text, const std::string& sourceName,
                                    std::string* error);
std::shared_ptr<Mesh> readJsonMesh(const nlohmann::json& document, const std::string& sourceName,
                                   std::string* error);

}  // namespace engine
