/*
 * Turns asset paths in object files into shared meshes and materials. Static registrars give the
 * asset database its loaders for JSON meshes and material files, while .obj meshes go through a
 * separate cache here. Both readers take the path out of the JSON value first, then load it
 * through the context's Assets and report problems to that same context.
 */
#include "engine/render/render_asset_fields.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/assets/assets.h"
#include "engine/assets/registrar.h"
#include "engine/render/material_file.h"
#include "engine/render/mesh_loader.h"
#include "engine/render/render_system.h"

namespace engine {

namespace {

// Material files through the asset database; their textures come from the render service's
// library, which follows the asset folder.
std::shared_ptr<const Material> loadMaterialAsset(const Json& doc, ReadContext& ctx) {
    // Stays null when the context has no Assets; readMaterial is then given no texture library.
    TextureLibrary* textures = nullptr;
    if (Assets* assets = ctx.assets()) {
        textures = &assets->runtime().system<RenderSystem>().textures();
        if (textures->root() != assets->root()) textures->setRoot(assets->root());
    }
    std::string name = std::filesystem::path(ctx.file()).stem().string();
    return readMaterial(doc, name, textures, [&](const std::string& ptr, const std::string& why) {
        // Puts the reader's JSON pointer on the context while the error is reported, so the
        // message carries the place inside the file.
        ReadContext::At at(ctx, ptr);
        ctx.error(why);
    });
}

std::shared_ptr<const Mesh> loadJsonMeshAsset(const Json& doc, ReadContext& ctx) {
    std::string error;
    auto mesh = readJsonMesh(doc, ctx.file(), &error);
    if (!mesh) ctx.error(error);
    return mesh;
}

const auto kMaterial = Registrar<Material>("Material").loader(loadMaterialAsset);
const auto kMesh = Registrar<Mesh>("Mesh").loader(loadJsonMeshAsset);

// OBJ files are not JSON, so they bypass the database; a file is shared while anyone holds it.
std::shared_ptr<const Mesh> loadObjAsset(const std::string& path, ReadContext& ctx) {
    // Weak entries let a mesh go with its last user, and the next request reads the file again.
    // Keys include the asset root, so the same relative path under another root is a separate
    // entry.
    static std::map<std::string, std::weak_ptr<const Mesh>> cache;
    std::string canonical = Assets::normalizePath(path);
    if (canonical.empty()) {
        ctx.error("mesh path \"" + path + "\" leaves the asset folder");
        return nullptr;
    }
    std::filesystem::path file = ctx.assets()->root() / canonical;
    if (auto hit = cache[file.string()].lock()) return hit;
    std::string error;
    auto mesh = loadMesh(file.string(), &error);
    if (!mesh) {
        ctx.error(error);
        return nullptr;
    }
    // Failed loads have returned before this, so they are tried again on the next request.
    cache[file.string()] = mesh;
    return mesh;
}

}  // namespace

bool readMeshReference(const Json& value, std::shared_ptr<const Mesh>& out, ReadContext& ctx) {
    std::string path;
    if (!codec_detail::readAssetPath(value, path, ctx)) return false;
    // An empty path is a valid way to say no mesh: it clears the field and succeeds.
    if (path.empty()) {
        out.reset();
        return true;
    }
    if (!ctx.assets()) {
        ctx.error("asset references cannot be read here");
        return false;
    }
    std::string ext = std::filesystem::path(path).extension().string();
    if (ext == ".obj") {
        out = loadObjAsset(path, ctx);
    } else {
        out = ctx.assets()->load<Mesh>(path, &ctx);
    }
    return out != nullptr;
}

bool readMaterialList(const Json& value, std::vector<MaterialRef>& out, ReadContext& ctx) {
    if (!value.is_array()) {
        ctx.error("expected a list of material paths");
        return false;
    }
    out.clear();
    for (size_t i = 0; i < value.size(); ++i) {
        ReadContext::Scope at(ctx, i);
        std::string path;
        if (!codec_detail::readAssetPath(value[i], path, ctx)) return false;
        // An empty path adds a null entry instead of being skipped, so later materials keep their
        // positions in the list.
        std::shared_ptr<const Material> m =
            path.empty() || !ctx.assets() ? nullptr : ctx.assets()->load<Material>(path, &ctx);
        // Materials are shared and changeable at run time (effects feed them values).
        out.push_back(std::const_pointer_cast<Material>(m));
    }
    return true;
}

}  // namespace engine
