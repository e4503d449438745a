/*
 * Keeps two separate maps, so a texture and a matrix may share a name without clashing.
 */
#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace engine {

// Values every shader and pass can read by name: textures and matrices.
class GlobalShaderValues {
  public:
    void setTexture(std::string_view name, std::shared_ptr<Texture> texture);
    // The pointer is borrowed: replacing or removing the entry may destroy the texture.
    Texture* texture(std::string_view name) const;
    void setMatrix(std::string_view name, const Mat4& value) {
        matrices_[std::string(name)] = value;
    }
    bool hasMatrix(std::string_view name) const { return matrices_.find(name) != matrices_.end(); }
    Mat4 matrix(std::string_view name) const;

  private:
    // std::less<> lets find take a string_view without building a string.
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
    std::map<std::string, Mat4, std::less<>> matrices_;
};

}  // namespace engine
