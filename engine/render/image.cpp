/*
 * Makes and edits RGBA8 pictures in memory and converts them to and from encoded image data
 * through stb. Pixels are four bytes each, row after row, whatever channel count the source had.
 * Colors are 0 to 1 floats outside and bytes inside, converted at the constructor, pixel() and
 * setPixel(). The reading and writing functions report failure through their result and, if the
 * caller passed one, the error string.
 */
#include "engine/render/image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace engine {

namespace {
// Clamped before the conversion so that values outside 0 to 1 do not wrap around. Rounding to
// nearest makes 0.5 into 128, and a byte read by pixel() and stored again stays the same.
uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

Image::Image(int w, int h, Color fill) : width(std::max(0, w)), height(std::max(0, h)) {
    // One pixel converted, then copied: rounding per pixel made big pictures slow to make.
    const uint8_t rgba[4] = {toByte(fill.x), toByte(fill.y), toByte(fill.z), toByte(fill.w)};
    const size_t count = size_t(width) * size_t(height);
    // Four equal bytes, as in transparent black or opaque white, can be filled as one run instead
    // of pixel by pixel.
    if (rgba[0] == rgba[1] && rgba[1] == rgba[2] && rgba[2] == rgba[3]) {
        pixels.assign(count * 4, rgba[0]);
        return;
    }
    pixels.resize(count * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) std::memcpy(&pixels[i], rgba, 4);
}

Color Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    // In a picture 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    const uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
    return Color(p[0], p[1], p[2], p[3]) / 255.0f;
}

void Image::setPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
    p[0] = toByte(c.x);
    p[1] = toByte(c.y);
    p[2] = toByte(c.z);
    p[3] = toByte(c.w);
}

bool writePng(const Image& image, const std::string& path, std::string* error) {
    // The fields are public and can drift apart; a buffer shorter than the size claims would make
    // the encoder read past its end.
    if (image.empty() || image.pixels.size() != size_t(image.width) * size_t(image.height) * 4) {
        if (error) *error = path + ": nothing to write (empty image)";
        return false;
    }
    // Encoded in memory and written here: stb's own file writer ignores failed writes, so a
    // full disk would pass for a saved picture.
    std::vector<unsigned char> png;
    // Captures nothing, so it converts to the plain function pointer stb expects; the vector
    // travels through `context`.
    auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<unsigned char>*>(context);
        const auto* bytes = static_cast<const unsigned char*>(data);
        out->insert(out->end(), bytes, bytes + size);
    };
    if (!stbi_write_png_to_func(append, &png, image.width, image.height, 4, image.pixels.data(),
                                image.width * 4)) {
        if (error) *error = path + ": the PNG could not be encoded";
        return false;
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        if (error) *error = path + ": cannot create the file (" + std::strerror(errno) + ")";
        return false;
    }
    const bool written = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    // errno is read before fclose() can overwrite it, and EIO stands in when a short write left it
    // at 0.
    int failure = written ? 0 : (errno ? errno : EIO);
    // Buffered bytes may reach the disk only on closing, so a failed close fails the save too. An
    // earlier write error keeps its own reason.
    if (std::fclose(f) != 0 && written) failure = errno;
    if (!written || failure != 0) {
        if (error) *error = path + ": cannot write the PNG file (" + std::strerror(failure) + ")";
        return false;
    }
    return true;
}

Image decodeImage(const uint8_t* data, size_t size, std::string* error) {
    Image img;
    if (!data || size == 0 || size > size_t(1) << 31) {
        if (error) *error = "no image data";
        return img;
    }
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb expand the picture to RGBA; `channels` receives the source's own count
    // and is not used.
    stbi_uc* decoded = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
    if (!decoded) {
        if (error) *error = std::string("cannot decode the image: ") + stbi_failure_reason();
        return img;
    }
    img.width = w;
    img.height = h;
    img.pixels.assign(decoded, decoded + size_t(w) * size_t(h) * 4);
    stbi_image_free(decoded);
    return img;
}

Image readImageFile(const std::string& path, std::string* error) {
    Image img;
    int w = 0, h = 0, channels = 0;
    stbi_uc* decoded = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!decoded) {
        if (error) *error = path + ": cannot read the image: " + stbi_failure_reason();
        // Width and height are still 0 here, so the caller sees empty() as true.
        return img;
    }
    img.width = w;
    img.height = h;
    img.pixels.assign(decoded, decoded + size_t(w) * size_t(h) * 4);
    stbi_image_free(decoded);
    return img;
}

}  // namespace engine
