#include "engine/render/overlay/ui_shapes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "engine/render/texture.h"

namespace engine::ui_shapes {

namespace {

// A white picture whose alpha is the coverage of a shape given by its signed distance
// (negative inside), in pixels, at each pixel centre.
Image fromDistance(int size, const std::function<float(Vec2)>& distance) {
    Image img(size, size, {1, 1, 1, 0});
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float d = distance({float(x) + 0.5f, float(y) + 0.5f});
            img.setPixel(x, y, {1, 1, 1, std::clamp(0.5f - d, 0.0f, 1.0f)});
        }
    }
    return img;
}

float roundedBox(Vec2 p, Vec2 center, Vec2 half, float radius) {
    Vec2 q = glm::abs(p - center) - half + Vec2(radius);
    return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float segment(Vec2 p, Vec2 a, Vec2 b, float halfWidth) {
    Vec2 ab = b - a;
    float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t)) - halfWidth;
}

// Distance to the triangle abc's outline, negative inside (either winding).
float triangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    auto cross = [](Vec2 u, Vec2 v) { return u.x * v.y - u.y * v.x; };
    float d1 = cross(b - a, p - a), d2 = cross(c - b, p - b), d3 = cross(a - c, p - c);
    bool inside = (d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0);
    float edge = std::min({segment(p, a, b, 0), segment(p, b, c, 0), segment(p, c, a, 0)});
    return inside ? -edge : edge;
}

// Drawn once: the shapes are asked for before every frame's UI.
template <class Make>
void add(TextureLibrary& textures, const char* name, Make make) {
    if (textures.hasRegistered(name)) return;
    auto texture = std::make_shared<Texture2D>(make(), name);
    texture->wrap = WrapMode::Clamp;
    textures.add(name, std::move(texture));
}

}  // namespace

Image roundedPanel(int size, float radius) {
    float half = float(size) * 0.5f;
    return fromDistance(
        size, [=](Vec2 p) { return roundedBox(p, Vec2(half), Vec2(half - 0.5f), radius); });
}

Image pauseIcon(int size) {
    float s = float(size);
    return fromDistance(size, [=](Vec2 p) {
        float bar = 0.11f * s;
        float left = roundedBox(p, {0.34f * s, 0.5f * s}, {bar, 0.32f * s}, 0.04f * s);
        float right = roundedBox(p, {0.66f * s, 0.5f * s}, {bar, 0.32f * s}, 0.04f * s);
        return std::min(left, right);
    });
}

Image restartIcon(int size) {
    float s = float(size);
    const float pi = std::numbers::pi_v<float>;
    Vec2 c(0.5f * s, 0.52f * s);
    float radius = 0.3f * s, thickness = 0.09f * s;
    // The ring is open at the top right, where the arrow head points on round it. Rows run
    // down, so angles here turn clockwise on the screen.
    float gapFrom = -0.45f * pi, gapTo = -0.05f * pi;
    Vec2 tip = c + radius * Vec2(std::cos(gapFrom), std::sin(gapFrom));
    Vec2 along(-std::sin(gapFrom), std::cos(gapFrom));  // on round the ring, into the gap
    Vec2 out(std::cos(gapFrom), std::sin(gapFrom));
    Vec2 headTip = tip + along * (0.2f * s);
    Vec2 headA = tip + out * (0.19f * s);
    Vec2 headB = tip - out * (0.19f * s);
    return fromDistance(size, [=](Vec2 p) {
        Vec2 d = p - c;
        float angle = std::atan2(d.y, d.x);
        float ring = std::abs(glm::length(d) - radius) - thickness * 0.5f;
        if (angle > gapFrom && angle < gapTo) ring = std::max(ring, 1.0f);
        return std::min(ring, triangle(p, headTip, headA, headB));
    });
}

Image tickIcon(int size) {
    float s = float(size);
    return fromDistance(size, [=](Vec2 p) {
        float w = 0.07f * s;
        return std::min(segment(p, {0.2f * s, 0.52f * s}, {0.42f * s, 0.74f * s}, w),
                        segment(p, {0.42f * s, 0.74f * s}, {0.8f * s, 0.28f * s}, w));
    });
}

void addTo(TextureLibrary& textures) {
    add(textures, kRoundedPanel,
        [] { return roundedPanel(kRoundedPanelSize, float(kRoundedPanelRadius)); });
    add(textures, kRestartIcon, [] { return restartIcon(96); });
    add(textures, kPauseIcon, [] { return pauseIcon(96); });
    add(textures, kTickIcon, [] { return tickIcon(96); });
}

}  // namespace engine::ui_shapes
