#include "engine/core/random.h"

#include <chrono>
#include <cmath>
#include <random>

namespace engine {

namespace {
uint32_t& baseSeed() {
    static uint32_t s =
        static_cast<uint32_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    return s;
}

std::mt19937& generator() {
    static std::mt19937 g(baseSeed());
    return g;
}

// 24 random bits mapped onto [0, 1] with both ends reachable.
float unitClosed() {
    uint32_t bits = generator()() >> 8;
    return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
}
}  // namespace

void Random::seed(uint32_t s) {
    baseSeed() = s;
    generator().seed(s);
}

void Random::restart(uint32_t stream) {
    // Mixed so that neighbouring streams start far apart in the generator's sequence.
    std::seed_seq mixed{baseSeed(), stream};
    generator().seed(mixed);
}

int Random::range(int min, int max) {
    if (max <= min) return min;
    std::uniform_int_distribution<int64_t> d(min, static_cast<int64_t>(max) - 1);
    return static_cast<int>(d(generator()));
}

float Random::range(float min, float max) {
    return min + (max - min) * unitClosed();
}

float Random::value() {
    return unitClosed();
}

Vec3 Random::insideUnitSphere() {
    // Rejection sampling keeps the distribution uniform in the ball.
    for (;;) {
        Vec3 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vec3 Random::onUnitSphere() {
    for (;;) {
        Vec3 p = insideUnitSphere();
        float l = glm::length(p);
        if (l > 1e-4f) return p / l;
    }
}

Vec2 Random::insideUnitCircle() {
    for (;;) {
        Vec2 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

}  // namespace engine
