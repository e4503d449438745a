#include "engine/render/texture_library.h"

#include <cstdlib>

#include "engine/core/log.h"

namespace engine {

namespace {

// The path under the root, or empty when it would leave it.
std::filesystem::path safeRelative(std::string_view name) {
    std::filesystem::path p = std::filesystem::path(std::string(name)).lexically_normal();
    if (p.empty() || p.is_absolute() || p.has_root_name()) return {};
    auto first = p.begin();
    if (first != p.end() && *first == "..") return {};
    return p;
}

}  // namespace

TextureLibrary::TextureLibrary() {
    const char* env = std::getenv("RAGDOLL_ASSETS");
    root_ = env && *env ? std::filesystem::path(env) : std::filesystem::path("assets");
}

void TextureLibrary::setRoot(std::filesystem::path root) {
    root_ = std::move(root);
    // Registered textures stay; files are read again from the new folder.
    std::erase_if(textures_, [](const auto& e) { return e.second.fromFile; });
}

void TextureLibrary::add(std::string name, std::shared_ptr<Texture> texture) {
    textures_[std::move(name)] = {std::move(texture), false};
}

void TextureLibrary::remove(std::string_view name) { textures_.erase(std::string(name)); }

std::shared_ptr<Texture> TextureLibrary::find(std::string_view name) {
    if (name.empty()) return nullptr;
    auto it = textures_.find(std::string(name));
    if (it != textures_.end()) return it->second.texture;
    std::shared_ptr<Texture> loaded;
    std::filesystem::path rel = safeRelative(name);
    if (rel.empty()) {
        Log::error("Texture \"" + std::string(name) + "\" refused: texture names are paths inside the asset folder");
    } else {
        loaded = Texture2D::load((root_ / rel).string());
    }
    textures_.emplace(std::string(name), Entry{loaded, true});
    return loaded;
}

}  // namespace engine
