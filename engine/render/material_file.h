#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/texture_library.h"

namespace engine {

// Materials as JSON:
//   {"name": "Player-Live", "shader": "Lit" | "Unlit" | "Transparent",
//    "color": [r, g, b(, a)] or "#RRGGBB(AA)", "texture": "textures/skin.png",
//    "textureScale": [u, v], "textureOffset": [u, v], "doubleSided": false,
//    "properties": {"_Plane": [x, y, z, w], "_Glow": 0.5}}
// Every key is optional. Textures are found through the library (paths inside the asset
// folder). A bad value is reported as "file: /json/path: reason" in `error`, and the material
// keeps that field's default; a malformed file gives null.
// The reader behind both: problems go to `report` as (JSON pointer, reason).
using MaterialProblem = std::function<void(const std::string& pointer, const std::string& reason)>;
std::shared_ptr<Material> readMaterial(const nlohmann::json& doc, std::string defaultName,
                                       TextureLibrary* textures, const MaterialProblem& report);
std::shared_ptr<Material> parseMaterial(std::string_view text, const std::string& sourceName,
                                        TextureLibrary* textures, std::string* error);
std::shared_ptr<Material> loadMaterial(const std::string& path, TextureLibrary* textures,
                                       std::string* error);

}  // namespace engine
