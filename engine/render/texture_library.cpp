/*
 * Resolves texture names through one map that holds both registered textures and the results of
 * file loads. A flag on each entry tells the two apart, which decides what survives a change of
 * root. Lookups fill the map as they go.
 */
#include "engine/render/texture_library.h"

#include "engine/assets/assets.h"
#include "engine/core/log.h"

namespace engine {

TextureLibrary::TextureLibrary() : root_(Assets::defaultRoot()) {}

void TextureLibrary::setRoot(std::filesystem::path root) {
    root_ = std::move(root);
    // Registered textures stay; files are read again from the new folder.
    std::erase_if(textures_, [](const auto& e) { return e.second.fromFile; });
}

void TextureLibrary::add(std::string name, std::shared_ptr<Texture> texture) {
    // Replaces whatever the name held, including a cached failed load.
    textures_[std::move(name)] = {std::move(texture), false};
}

void TextureLibrary::remove(std::string_view name) {
    // For a file entry this only forgets the cached result; the next find reads the file again.
    textures_.erase(std::string(name));
}

bool TextureLibrary::hasRegistered(std::string_view name) const {
    auto it = textures_.find(std::string(name));
    return it != textures_.end() && !it->second.fromFile;
}

std::shared_ptr<Texture> TextureLibrary::find(std::string_view name) {
    if (name.empty()) return nullptr;
    auto it = textures_.find(std::string(name));
    if (it != textures_.end()) return it->second.texture;
    std::shared_ptr<Texture> loaded;
    std::string rel = Assets::normalizePath(name);
    if (rel.empty()) {
        Log::error("Texture \"" + std::string(name) +
                   "\" refused: texture names are paths inside the asset folder");
    } else {
        loaded = Texture2D::load((root_ / rel).string());
    }
    // A null result is stored as well, so later finds return it at once without touching the disk
    // or logging again.
    textures_.emplace(std::string(name), Entry{loaded, true});
    return loaded;
}

}  // namespace engine
