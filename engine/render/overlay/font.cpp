/*
 * Loads a TrueType font, measures lines of text and places their glyphs. Sizes are rounded to a
 * whole atlas size, and results are scaled back to the exact size asked for. Measuring needs just
 * the metrics read at load time, while placing glyphs bakes an atlas on the first use of a size
 * and keeps it in the font. Both paths share the decoding of UTF-8 and the fallback to '?', so
 * that measured and drawn widths agree.
 */
#include "engine/render/overlay/font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <mutex>

#include "engine/core/app_identity.h"
#include "engine/core/log.h"
#include "engine/render/overlay/font_locator.h"

namespace engine {

namespace {

constexpr int kFirstChar = 32;
constexpr int kCharCount = 256 - kFirstChar;

// The next code point of a UTF-8 string; malformed bytes read as '?'.
uint32_t nextCodePoint(std::string_view s, size_t& i) {
    // The caller must ensure i is inside the string. At least this byte is consumed, so loops over
    // a string end even on malformed input.
    unsigned char c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0) return '?';
    // Keeps the payload bits of the lead byte. For the bytes C3 A9, extra is 1, the mask is 1F and
    // cp starts as 3; the next byte makes it (3 << 6) | 29 hex = E9, which is 'é'.
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed, so a valid character right after a truncated
        // sequence is still read.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return '?';
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

// The size of the atlas that serves a pixel size.
int atlasSize(float pixelSize) {
    // A size of 12.4 uses the atlas for 12, and 300 uses the one for 256, which callers then
    // enlarge by 300 / 256.
    return std::clamp(static_cast<int>(std::lround(pixelSize)), 6, 256);
}

}  // namespace

struct Font::Info {
    stbtt_fontinfo font;
    // Font units, read once: measuring needs no atlas.
    int ascent = 0, descent = 0, gap = 0;
    std::array<int, kCharCount> advance{};
};

struct Font::Atlas {
    int pixelSize = 0;
    float ascent = 0;
    float lineHeight = 0;
    std::array<stbtt_packedchar, kCharCount> chars{};
    std::unique_ptr<Texture2D> texture;
};

Font::~Font() = default;

std::shared_ptr<Font> Font::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::error(path + ": cannot open the font file");
        return nullptr;
    }
    std::shared_ptr<Font> f(new Font());
    f->path_ = path;
    f->data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    f->info_ = std::make_unique<Info>();
    // The font info keeps pointing into data_, so those bytes must stay unchanged for as long as
    // the font is used. An empty file is rejected before stb_truetype reads from it.
    int offset = f->data_.empty() ? -1 : stbtt_GetFontOffsetForIndex(f->data_.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&f->info_->font, f->data_.data(), offset)) {
        Log::error(path + ": not a TrueType font");
        return nullptr;
    }
    Info& info = *f->info_;
    stbtt_GetFontVMetrics(&info.font, &info.ascent, &info.descent, &info.gap);
    for (int i = 0; i < kCharCount; ++i) {
        int lsb = 0;
        stbtt_GetCodepointHMetrics(&info.font, kFirstChar + i, &info.advance[size_t(i)], &lsb);
    }
    return f;
}

Font* Font::defaultFont() {
    static std::once_flag once;
    static std::shared_ptr<Font> font;
    // The lookup and load are tried once per run; after a failure later calls return null without
    // logging again. The static pointer owns the font, and callers must not delete it.
    std::call_once(once, [] {
        std::string path = findFontFile("DejaVuSans.ttf");
        if (path.empty()) {
            Log::error(
                "DejaVuSans.ttf not found in the font folders (install fonts-dejavu-core, or set " +
                appEnvironmentName("FONT_DIR") + "): texts are not drawn");
            return;
        }
        font = load(path);
    });
    return font.get();
}

Font::Atlas& Font::atlas(float pixelSize) {
    int size = atlasSize(pixelSize);
    auto it = atlases_.find(size);
    if (it != atlases_.end()) return *it->second;

    auto a = std::make_unique<Atlas>();
    a->pixelSize = size;
    float scale = stbtt_ScaleForPixelHeight(&info_->font, float(size));
    a->ascent = float(info_->ascent) * scale;
    // Descent is negative below the baseline, hence the subtraction. With ascent 1900, descent
    // -500, gap 0 and size 24 the scale is 0.01, the ascent 19 and the line height 24.
    a->lineHeight = float(info_->ascent - info_->descent + info_->gap) * scale;

    // Grow the bitmap until every character fits.
    for (int side = 128;; side *= 2) {
        std::vector<unsigned char> alpha(size_t(side) * size_t(side));
        stbtt_pack_context pc;
        if (!stbtt_PackBegin(&pc, alpha.data(), side, side, 0, 1, nullptr)) break;
        // Small sizes get twice the horizontal texels, which makes placement at fractions of a
        // pixel smoother.
        stbtt_PackSetOversampling(&pc, size < 32 ? 2 : 1, 1);
        bool packed = stbtt_PackFontRange(&pc, data_.data(), 0, float(size), kFirstChar, kCharCount,
                                          a->chars.data());
        stbtt_PackEnd(&pc);
        // At 4096 the result is taken even if some characters did not fit, which bounds the bitmap
        // and ends the loop.
        if (!packed && side < 4096) continue;
        Image img(side, side, {1, 1, 1, 0});
        // Only alpha carries the glyph shape; the colour stays white so that the vertex colour
        // tints it.
        for (size_t p = 0; p < alpha.size(); ++p) img.pixels[p * 4 + 3] = alpha[p];
        a->texture = std::make_unique<Texture2D>(std::move(img), "font-" + std::to_string(size));
        a->texture->wrap = WrapMode::Clamp;
        break;
    }
    Atlas& ref = *a;
    // Stored even when packing could not begin and there is no texture, so the attempt is not
    // repeated for this size; layoutLine checks for that case.
    atlases_[size] = std::move(a);
    return ref;
}

const Texture* Font::atlasTexture(float pixelSize) {
    return atlas(pixelSize).texture.get();
}

// Measuring works from the font's metrics, as the atlas of the size has them, without baking
// one: fitting a text to its box tries sizes that are never drawn.
float Font::lineHeight(float pixelSize) {
    const int size = atlasSize(pixelSize);
    const float scale = stbtt_ScaleForPixelHeight(&info_->font, float(size));
    const float atlasLineHeight = float(info_->ascent - info_->descent + info_->gap) * scale;
    return atlasLineHeight * pixelSize / float(size);
}

float Font::layoutLine(std::string_view utf8, float pixelSize, Vec2 topLeft,
                       std::vector<Glyph>* out) {
    // This branch must add up advances just as the drawing loop below does, otherwise alignment
    // and wrapping would not match the drawn text.
    if (!out) {
        const int size = atlasSize(pixelSize);
        const float scale = stbtt_ScaleForPixelHeight(&info_->font, float(size));
        const float k = pixelSize / float(size);
        float x = 0;
        for (size_t i = 0; i < utf8.size();) {
            uint32_t cp = nextCodePoint(utf8, i);
            if (cp < uint32_t(kFirstChar) || cp >= 256) cp = '?';
            // The packer's advance: the scale times the advance in font units.
            x += scale * float(info_->advance[cp - kFirstChar]) * k;
        }
        return x;
    }
    Atlas& a = atlas(pixelSize);
    if (!a.texture) return 0;
    float k = pixelSize / float(a.pixelSize);  // the atlas nearest in size, scaled to fit
    float x = 0;
    float invW = 1.0f / float(a.texture->width()), invH = 1.0f / float(a.texture->height());
    for (size_t i = 0; i < utf8.size();) {
        uint32_t cp = nextCodePoint(utf8, i);
        if (cp < uint32_t(kFirstChar) || cp >= 256) cp = '?';
        const stbtt_packedchar& pc = a.chars[cp - kFirstChar];
        // A character without width in the atlas adds no glyph but still moves x on.
        if (out && pc.x1 > pc.x0) {
            Glyph g;
            // Glyph offsets are relative to the baseline, with y down, so adding the ascent makes
            // topLeft the top of the line. With ascent 19 and yoff -14 the glyph starts 5 pixels
            // down. The far corner uses xoff2 and yoff2 because oversampling makes texel counts
            // differ from pixel sizes.
            g.p0 = topLeft + Vec2(x + pc.xoff * k, (a.ascent + pc.yoff) * k);
            g.p1 = topLeft + Vec2(x + pc.xoff2 * k, (a.ascent + pc.yoff2) * k);
            g.uv0 = {pc.x0 * invW, pc.y0 * invH};
            g.uv1 = {pc.x1 * invW, pc.y1 * invH};
            out->push_back(g);
        }
        x += pc.xadvance * k;
    }
    return x;
}

}  // namespace engine
