#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/image.h"

namespace engine {

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Repeat, Clamp };

// Anything a material or an image can sample. Backends keep their own copy, keyed by id and
// refreshed when the version changes.
class Texture {
  public:
    virtual ~Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    std::string name;
    FilterMode filter = FilterMode::Bilinear;
    WrapMode wrap = WrapMode::Repeat;

    uint64_t id() const { return id_; }
    uint32_t version() const { return version_; }
    virtual int width() const = 0;
    virtual int height() const = 0;
    // CPU pixels to upload; none for textures that live on the device only.
    virtual const Image* image() const { return nullptr; }

  protected:
    Texture();
    void touch() { ++version_; }

  private:
    uint64_t id_;
    uint32_t version_ = 1;
};

// A picture held in memory (decoded file, generated pattern, font atlas).
class Texture2D : public Texture {
  public:
    explicit Texture2D(Image image, std::string name = {});
    // A file through stb_image; null with the reason logged (naming the file) when unreadable.
    static std::shared_ptr<Texture2D> load(const std::string& path);
    static std::shared_ptr<Texture2D> solid(Color color, std::string name = {});

    int width() const override { return image_.width; }
    int height() const override { return image_.height; }
    const Image* image() const override { return &image_; }
    // Edit the pixels; the next draw uploads them again.
    Image& editImage() {
        touch();
        return image_;
    }

  private:
    Image image_;
};

// A colour target a camera can draw into and materials or images can show. With the null
// backend it has no pixels.
class RenderTexture : public Texture {
  public:
    RenderTexture(int width, int height, int depthBits = 16, std::string name = {});
    int width() const override { return width_; }
    int height() const override { return height_; }
    int depthBits() const { return depthBits_; }

  private:
    int width_;
    int height_;
    int depthBits_;
};

}  // namespace engine
