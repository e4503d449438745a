/*
 * Converts shader kinds to and from their text names and stores a material's named values. The
 * base colour and main texture live in fields of their own, which the colour and texture accessors
 * reach as "_Color" and "_MainTex"; other names go to one table whose entries hold both a vector
 * and a texture. Setters look a name up through find and append an entry only when there is none,
 * so a name has at most one entry.
 */
#include "engine/render/material.h"

namespace engine {

const char* shaderKindName(ShaderKind kind) {
    switch (kind) {
        case ShaderKind::Lit:
            return "Lit";
        case ShaderKind::Unlit:
            return "Unlit";
        case ShaderKind::Transparent:
            return "Transparent";
    }
    // Reached only by a value outside the enum, since the switch returns for each named kind.
    return "Lit";
}

// Compares with the output of shaderKindName, so both directions share one spelling. Case matters,
// and out stays untouched on a failed match, which lets readMaterial keep the default.
bool shaderKindFromName(std::string_view name, ShaderKind& out) {
    for (ShaderKind k : {ShaderKind::Lit, ShaderKind::Unlit, ShaderKind::Transparent}) {
        if (name == shaderKindName(k)) {
            out = k;
            return true;
        }
    }
    return false;
}

Material::Material(std::string n, ShaderKind s, Color c)
    : name(std::move(n)), shader(s), color(c) {}

// "_Color" and "_MainTex" are the base colour and texture, as effects written for other
// engines expect.
void Material::setColor(std::string_view property, Color value) {
    if (property == "_Color") {
        color = value;
        return;
    }
    setVector(property, value);
}

Color Material::getColor(std::string_view property, Color fallback) const {
    if (property == "_Color") return color;
    return getVector(property, fallback);
}

void Material::setVector(std::string_view property, Vec4 value) {
    if (Property* p = find(property)) {
        p->value = value;
        return;
    }
    properties_.push_back({std::string(property), value, nullptr});
}

bool Material::hasProperty(std::string_view property) const {
    return property == "_Color" || property == "_MainTex" || find(property) != nullptr;
}

Vec4 Material::getVector(std::string_view property, Vec4 fallback) const {
    const Property* p = find(property);
    return p ? p->value : fallback;
}

float Material::getFloat(std::string_view property, float fallback) const {
    const Property* p = find(property);
    return p ? p->value.x : fallback;
}

void Material::setTexture(std::string_view property, std::shared_ptr<Texture> texture) {
    if (property == "_MainTex") {
        mainTexture = std::move(texture);
        return;
    }
    if (Property* p = find(property)) {
        p->texture = std::move(texture);
        return;
    }
    // The vector half starts at zero; a later setVector under this name fills it in and keeps the
    // texture.
    properties_.push_back({std::string(property), Vec4(0), std::move(texture)});
}

std::shared_ptr<Texture> Material::getTexture(std::string_view property) const {
    if (property == "_MainTex") return mainTexture;
    const Property* p = find(property);
    return p ? p->texture : nullptr;
}

Material::Property* Material::find(std::string_view property) {
    for (Property& p : properties_) {
        if (p.name == property) return &p;
    }
    return nullptr;
}

const Material::Property* Material::find(std::string_view property) const {
    return const_cast<Material*>(this)->find(property);
}

}  // namespace engine
