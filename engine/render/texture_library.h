#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/texture.h"

namespace engine {

// Textures by the names UI data and materials use: registered ones first (render textures,
// generated pictures), else image files below the root folder, each read once. A name that is
// absolute or climbs out of the root is refused, like any asset path.
class TextureLibrary {
  public:
    // The asset database's default folder; material files read through the database move it
    // to the database's folder.
    TextureLibrary();

    const std::filesystem::path& root() const { return root_; }
    void setRoot(std::filesystem::path root);

    void add(std::string name, std::shared_ptr<Texture> texture);
    void remove(std::string_view name);
    // Registered under this name (files not looked for).
    bool hasRegistered(std::string_view name) const;
    // Null when unknown or unreadable (reported once per name).
    std::shared_ptr<Texture> find(std::string_view name);

  private:
    std::filesystem::path root_;
    struct Entry {
        std::shared_ptr<Texture> texture;  // null: the file could not be used
        bool fromFile = false;
    };
    std::unordered_map<std::string, Entry> textures_;
};

}  // namespace engine
