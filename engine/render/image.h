#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// An RGBA8 picture, rows from the top.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4

    Image() = default;
    Image(int w, int h, Color fill = {0, 0, 0, 0});
    bool empty() const { return width <= 0 || height <= 0; }
    // Clamped to the picture; reading outside gives transparent black.
    Color pixel(int x, int y) const;
    void setPixel(int x, int y, Color c);
};

// PNG files through stb. Failures return false (or an empty image) with the reason in
// `error`, naming the file.
bool writePng(const Image& image, const std::string& path, std::string* error = nullptr);
Image readImageFile(const std::string& path, std::string* error = nullptr);
Image decodeImage(const uint8_t* data, size_t size, std::string* error = nullptr);

}  // namespace engine
