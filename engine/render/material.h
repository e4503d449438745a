#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace engine {

// The shaders a material can use: lit (directional light, ambient and shadow), unlit (flat
// colour and texture) and transparent (lit, blended, drawn after the opaque ones).
enum class ShaderKind { Lit, Unlit, Transparent };

const char* shaderKindName(ShaderKind kind);
bool shaderKindFromName(std::string_view name, ShaderKind& out);

// How a surface looks: a shader, a base colour, an optional texture and named values that
// effects feed to shaders (a clipping plane as "_Plane", ...). Renderers share materials, so a
// change shows on everything that uses the material.
class Material {
  public:
    Material() = default;
    explicit Material(std::string name, ShaderKind shader = ShaderKind::Lit,
                      Color color = {1, 1, 1, 1});

    std::string name;
    ShaderKind shader = ShaderKind::Lit;
    Color color{1, 1, 1, 1};
    std::shared_ptr<Texture> mainTexture;
    Vec2 textureScale{1, 1};
    Vec2 textureOffset{0, 0};
    bool doubleSided = false;
    // Named passes of the material's shader, for full-screen copies: "Copy", "Tint"
    // (colour times the image, by "_Intensity") and "Vignette" (edges darken from "_Radius"
    // outwards, by "_Intensity"). Scene shaders have the one pass.
    std::vector<std::string> passes;
    int passCount() const { return passes.empty() ? 1 : static_cast<int>(passes.size()); }

    bool transparent() const { return shader == ShaderKind::Transparent; }
    // Opaque geometry draws at 2000, transparent at 3000.
    int renderQueue() const { return transparent() ? 3000 : 2000; }

    // Named values. Vectors, colours and floats share one table (a float is x of a vector).
    void setVector(std::string_view property, Vec4 value);
    void setFloat(std::string_view property, float value) { setVector(property, {value, 0, 0, 0}); }
    void setColor(std::string_view property, Color value);
    bool hasProperty(std::string_view property) const;
    Vec4 getVector(std::string_view property, Vec4 fallback = {0, 0, 0, 0}) const;
    float getFloat(std::string_view property, float fallback = 0) const;
    Color getColor(std::string_view property, Color fallback = {1, 1, 1, 1}) const;
    void setTexture(std::string_view property, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> getTexture(std::string_view property) const;

  private:
    struct Property {
        std::string name;
        Vec4 value;
        std::shared_ptr<Texture> texture;
    };
    Property* find(std::string_view property);
    const Property* find(std::string_view property) const;
    std::vector<Property> properties_;
};

using MaterialRef = std::shared_ptr<Material>;

}  // namespace engine
