/*
 * Gives every texture its identity and builds the in-memory and render-target kinds.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <atomic>
#include <filesystem>

#include "engine/core/log.h"

namespace engine {

Texture::Texture() {
    // Ids start at 1 and are not reused, so a backend copy keyed by id can't be mistaken for a
    // later texture's; the atomic keeps them distinct across threads.
    static std::atomic<uint64_t> next{1};
    id_ = next++;
}

Texture2D::Texture2D(Image image, std::string n) : image_(std::move(image)) {
    name = std::move(n);
}

std::shared_ptr<Texture2D> Texture2D::load(const std::string& path) {
    std::string error;
    Image img = readImageFile(path, &error);
    if (img.empty()) {
        Log::error(error);
        return nullptr;
    }
    // The name drops folder and extension: "ui/heart.png" becomes "heart".
    return std::make_shared<Texture2D>(std::move(img), std::filesystem::path(path).stem().string());
}

std::shared_ptr<Texture2D> Texture2D::solid(Color color, std::string n) {
    return std::make_shared<Texture2D>(Image(1, 1, color), std::move(n));
}

RenderTexture::RenderTexture(int w, int h, int depth, std::string n)
    : width_(std::max(1, w)), height_(std::max(1, h)), depthBits_(depth) {
    name = std::move(n);
    wrap = WrapMode::Clamp;
}

}  // namespace engine
