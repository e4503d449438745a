/*
 * Stores and finds shared values by name; an unknown name gives a null texture or an identity
 * matrix.
 */
#include "engine/render/pipeline/global_shader_values.h"

namespace engine {

void GlobalShaderValues::setTexture(std::string_view name, std::shared_ptr<Texture> texture) {
    // Setting null removes the entry, so the map holds no null textures.
    if (!texture) {
        auto it = textures_.find(name);
        if (it != textures_.end()) textures_.erase(it);
        return;
    }
    textures_[std::string(name)] = std::move(texture);
}

Texture* GlobalShaderValues::texture(std::string_view name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second.get();
}

// Use hasMatrix to tell a missing matrix from a stored identity.
Mat4 GlobalShaderValues::matrix(std::string_view name) const {
    auto it = matrices_.find(name);
    return it == matrices_.end() ? Mat4(1) : it->second;
}

}  // namespace engine
