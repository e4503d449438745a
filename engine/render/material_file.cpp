/*
 * Builds materials from JSON text or files. loadMaterial reads the file, parseMaterial turns the
 * text into a document and collects the messages, and readMaterial walks the keys and fills in a
 * Material. The value readers write to their output only after the whole value has passed, so a
 * rejected value leaves the field as it was. A bad field therefore costs one message and not the
 * material; null comes back only when the file cannot be opened, the text does not parse or the
 * top level is not an object.
 */
#include "engine/render/material_file.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/assets/json_text.h"
#include "engine/assets/registrar.h"

namespace engine {

namespace {
// These spellings repeat those of shaderKindName, which readMaterial uses through
// shaderKindFromName, so a new kind has to be added in both places.
const EnumRegistrar<ShaderKind> kShaderKinds("ShaderKind",
                                             {{"Lit", ShaderKind::Lit},
                                              {"Unlit", ShaderKind::Unlit},
                                              {"Transparent", ShaderKind::Transparent}});
}  // namespace

namespace {

using Json = nlohmann::json;

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A number that a float holds: beyond that it would turn into an infinity in the shaders.
bool finiteFloat(const Json& j, float& out) {
    if (!j.is_number()) return false;
    const double v = j.get<double>();
    // The test is negated so that a NaN, which fails every comparison, is rejected too. A value
    // such as 1e39 fits a double but not a float and stops here.
    if (!(std::abs(v) <= static_cast<double>(std::numeric_limits<float>::max()))) return false;
    out = static_cast<float>(v);
    return true;
}

// Hex pairs are scaled from 0..255 to 0..1, while array components are taken as they are, with no
// clamping. Three components leave alpha at 1.
bool readColor(const Json& j, Color& out) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
        Color c{0, 0, 0, 1};
        // Seven characters give three rounds and nine give four. In "#FF8000" the second round
        // reads "80" as 8 * 16 + 0 = 128, which becomes about 0.502.
        for (size_t k = 0; k * 2 + 1 < s.size(); ++k) {
            int hi = hexDigit(s[1 + 2 * k]), lo = hexDigit(s[2 + 2 * k]);
            if (hi < 0 || lo < 0) return false;
            c[int(k)] = float(hi * 16 + lo) / 255.0f;
        }
        out = c;
        return true;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return false;
    Color c{0, 0, 0, 1};
    for (size_t k = 0; k < j.size(); ++k) {
        if (!finiteFloat(j[k], c[int(k)])) return false;
    }
    out = c;
    return true;
}

template <int N>
bool readVector(const Json& j, glm::vec<N, float>& out) {
    // A lone number is accepted only for four-component values and lands in x, where
    // Material::getFloat looks for it: 0.5 becomes (0.5, 0, 0, 0).
    if (j.is_number() && N == 4) {
        glm::vec<N, float> v(0);
        if (!finiteFloat(j, v[0])) return false;
        out = v;
        return true;
    }
    if (!j.is_array() || j.size() > size_t(N) || j.empty()) return false;
    // Components that the list leaves out stay zero, so a property given as [1, 2] is stored as
    // (1, 2, 0, 0).
    glm::vec<N, float> v(0);
    for (size_t k = 0; k < j.size(); ++k) {
        if (!finiteFloat(j[k], v[int(k)])) return false;
    }
    out = v;
    return true;
}

}  // namespace

// Every key is handled on its own, and a problem is reported under the key's pointer before the
// loop goes on. The report function must be callable, as it is called without a check.
std::shared_ptr<Material> readMaterial(const Json& doc, std::string defaultName,
                                       TextureLibrary* textures, const MaterialProblem& report) {
    if (!doc.is_object()) {
        report("", "expected an object");
        return nullptr;
    }
    auto m = std::make_shared<Material>(std::move(defaultName));
    for (auto& [key, value] : doc.items()) {
        std::string ptr = "/" + key;
        if (key == "name") {
            if (value.is_string())
                m->name = value.get<std::string>();
            else
                report(ptr, "expected a string");
        } else if (key == "shader") {
            // The type test comes first because get<std::string> throws on a value that is not a
            // string.
            if (!value.is_string() || !shaderKindFromName(value.get<std::string>(), m->shader)) {
                report(ptr,
                       "expected \"Lit\", \"Unlit\" or \"Transparent\", got " + jsonSketch(value));
            }
        } else if (key == "color") {
            if (!readColor(value, m->color))
                report(ptr, "expected [r, g, b], [r, g, b, a] or \"#RRGGBB\"");
        } else if (key == "texture") {
            if (!value.is_string()) {
                report(ptr, "expected a texture path");
            } else if (textures) {
                // Without a library the path is only checked for being a string, and the material
                // keeps a null texture with no message.
                m->mainTexture = textures->find(value.get<std::string>());
                if (!m->mainTexture)
                    report(ptr, "cannot load texture \"" + value.get<std::string>() + "\"");
            }
        } else if (key == "textureScale" || key == "textureOffset") {
            Vec2& target = key == "textureScale" ? m->textureScale : m->textureOffset;
            if (!readVector<2>(value, target)) report(ptr, "expected [u, v]");
        } else if (key == "doubleSided") {
            if (value.is_boolean())
                m->doubleSided = value.get<bool>();
            else
                report(ptr, "expected true or false");
        } else if (key == "passes") {
            m->passes.clear();
            bool ok = value.is_array();
            // A value that is not an array is replaced by an empty one, so the loop does nothing
            // and the report below covers it.
            for (const Json& pass : ok ? value : Json::array()) {
                if (!pass.is_string()) {
                    ok = false;
                    break;
                }
                m->passes.push_back(pass.get<std::string>());
            }
            if (!ok) {
                // One bad entry discards the names already read: the list is taken whole or left
                // empty, and passCount then gives 1.
                m->passes.clear();
                report(ptr, "expected a list of pass names");
            }
        } else if (key == "properties") {
            if (!value.is_object()) {
                report(ptr, "expected an object of named values");
                // Moves on to the next key of the material, so later fields are still read.
                continue;
            }
            // Entries fail one by one: a bad "_Glow" is reported as "/properties/_Glow" and its
            // neighbours are still stored.
            for (auto& [name, v] : value.items()) {
                Vec4 vec(0);
                if (readVector<4>(v, vec))
                    m->setVector(name, vec);
                else
                    report(ptr + "/" + name, "expected a number or up to four numbers");
            }
        } else {
            report(ptr, "unknown material key");
        }
    }
    return m;
}

// The default name is the file name without folder and extension: "materials/skin.json" gives
// "skin". A material can come back together with messages, so a null test alone does not show that
// every field was read.
std::shared_ptr<Material> parseMaterial(std::string_view text, const std::string& source,
                                        TextureLibrary* textures, std::string* error) {
    std::string problems;
    auto report = [&](const std::string& ptr, const std::string& why) {
        // Messages are separated by line breaks, with none after the last one.
        if (!problems.empty()) problems += "\n";
        problems += source + ": " + (ptr.empty() ? "/" : ptr) + ": " + why;
    };
    std::string failure;
    std::optional<Json> doc = parseJsonText(text, failure);
    std::shared_ptr<Material> m;
    if (!doc) {
        report("", failure);
    } else {
        m = readMaterial(*doc, std::filesystem::path(source).stem().string(), textures, report);
    }
    // Written on success too, so an old message in the caller's string is replaced by an empty
    // one.
    if (error) *error = problems;
    return m;
}

std::shared_ptr<Material> loadMaterial(const std::string& path, TextureLibrary* textures,
                                       std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = path + ": cannot open the material file";
        return nullptr;
    }
    std::stringstream buf;
    buf << in.rdbuf();
    return parseMaterial(buf.str(), path, textures, error);
}

}  // namespace engine
