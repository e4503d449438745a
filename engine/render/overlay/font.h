#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace engine {

// One placed character: where it goes on the screen and where it is in the atlas.
struct Glyph {
    Vec2 p0, p1;
    Vec2 uv0, uv1;
};

// A TrueType font (stb_truetype) with glyph atlases baked per pixel size on first use.
// Latin-1 is covered; other characters draw as '?'.
class Font {
  public:
    ~Font();
    // Null, with the reason logged naming the file, when the file cannot be used.
    static std::shared_ptr<Font> load(const std::string& path);
    // DejaVu Sans, found on the system at run time; null (logged once) when not installed.
    static Font* defaultFont();

    const std::string& path() const { return path_; }
    const Texture* atlasTexture(float pixelSize);
    // Lays out one line starting at topLeft; appends glyphs when `out` is given and returns
    // the advance width.
    float layoutLine(std::string_view utf8, float pixelSize, Vec2 topLeft, std::vector<Glyph>* out);
    float measure(std::string_view utf8, float pixelSize) {
        return layoutLine(utf8, pixelSize, {0, 0}, nullptr);
    }
    float lineHeight(float pixelSize);

  private:
    struct Atlas;
    Font() = default;
    Atlas& atlas(float pixelSize);

    std::string path_;
    std::vector<unsigned char> data_;
    struct Info;
    std::unique_ptr<Info> info_;
    std::map<int, std::unique_ptr<Atlas>> atlases_;
};

}  // namespace engine
