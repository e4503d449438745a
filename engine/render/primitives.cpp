#include "engine/render/primitives.h"

#include <array>
#include <cmath>
#include <mutex>
#include <numbers>
#include <vector>

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// A flat grid on the face with normal n = u x v, centred on `center`, spanning `extentU` along
// u and `extentV` along v.
void appendFace(Mesh& m, Vec3 center, Vec3 u, Vec3 v, float extentU, float extentV, int divisions) {
    Vec3 n = glm::normalize(glm::cross(u, v));
    uint32_t base = static_cast<uint32_t>(m.vertices.size());
    for (int i = 0; i <= divisions; ++i) {
        for (int j = 0; j <= divisions; ++j) {
            float s = float(i) / divisions, t = float(j) / divisions;
            Vec3 p = center + u * ((s - 0.5f) * extentU) + v * ((t - 0.5f) * extentV);
            m.vertices.push_back({p, n, {s, t}});
        }
    }
    auto at = [&](int i, int j) { return base + uint32_t(i * (divisions + 1) + j); };
    for (int i = 0; i < divisions; ++i) {
        for (int j = 0; j < divisions; ++j) {
            // Corners (-u-v), (+u-v), (+u+v), (-u+v) wind counter-clockwise about n.
            uint32_t a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
            m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
        }
    }
}

// One point of a surface of revolution about an axis: distance from the axis, height along it
// and the profile normal (outward part, axial part).
struct ProfilePoint {
    float radius;
    float height;
    float normalOut;
    float normalAxis;
};

// Sweeps a profile (ordered from the top of the shape to its bottom) around the axis. The
// frame maps (out-x, axis, out-z) to the world so one routine serves every orientation.
void appendLathe(Mesh& m, const std::vector<ProfilePoint>& profile, int segments,
                 const Mat4& frame) {
    uint32_t base = static_cast<uint32_t>(m.vertices.size());
    Mat4 normalFrame = glm::transpose(glm::inverse(frame));
    for (size_t k = 0; k < profile.size(); ++k) {
        const ProfilePoint& p = profile[k];
        for (int j = 0; j <= segments; ++j) {
            float phi = 2 * kPi * float(j) / segments;
            float c = std::cos(phi), s = std::sin(phi);
            Vec3 pos{p.radius * c, p.height, p.radius * s};
            Vec3 nrm{p.normalOut * c, p.normalAxis, p.normalOut * s};
            Vertex v;
            v.position = Vec3(frame * Vec4(pos, 1));
            v.normal = glm::normalize(Vec3(normalFrame * Vec4(nrm, 0)));
            v.uv = {float(j) / segments, 1 - float(k) / float(profile.size() - 1)};
            m.vertices.push_back(v);
        }
    }
    uint32_t row = uint32_t(segments + 1);
    for (size_t k = 0; k + 1 < profile.size(); ++k) {
        bool topIsPole = profile[k].radius == 0, bottomIsPole = profile[k + 1].radius == 0;
        for (int j = 0; j < segments; ++j) {
            uint32_t a = base + uint32_t(k) * row + uint32_t(j);
            uint32_t b = a + row, c = b + 1, d = a + 1;
            // Going down the profile while phi turns from +x to +z, (a, c, b) and (a, d, c)
            // face outwards; the triangle that collapses at a pole is left out.
            if (!bottomIsPole) m.indices.insert(m.indices.end(), {a, c, b});
            if (!topIsPole) m.indices.insert(m.indices.end(), {a, d, c});
        }
    }
}

// The profile of a capsule with caps of `radius` centred at heights +half and -half.
std::vector<ProfilePoint> capsuleProfile(float radius, float half, int capRings) {
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= capRings; ++i) {
        float theta = 0.5f * kPi * float(i) / capRings;  // from the pole to the equator
        profile.push_back({radius * std::sin(theta), half + radius * std::cos(theta),
                           std::sin(theta), std::cos(theta)});
    }
    for (int i = 0; i <= capRings; ++i) {
        float theta = 0.5f * kPi + 0.5f * kPi * float(i) / capRings;
        profile.push_back({radius * std::sin(theta), -half + radius * std::cos(theta),
                           std::sin(theta), std::cos(theta)});
    }
    profile.back().radius = 0;
    profile.front().radius = 0;
    return profile;
}

Mesh finish(Mesh m) {
    m.markChanged();
    return m;
}

}  // namespace

const char* primitiveName(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Box:
            return "Box";
        case PrimitiveType::Sphere:
            return "Sphere";
        case PrimitiveType::Capsule:
            return "Capsule";
        case PrimitiveType::Cylinder:
            return "Cylinder";
        case PrimitiveType::Plane:
            return "Plane";
        case PrimitiveType::Quad:
            return "Quad";
        case PrimitiveType::Cone:
            return "Cone";
        case PrimitiveType::None:
            break;
    }
    return "None";
}

PrimitiveType primitiveFromName(std::string_view name) {
    for (PrimitiveType t : {PrimitiveType::Box, PrimitiveType::Sphere, PrimitiveType::Capsule,
                            PrimitiveType::Cylinder, PrimitiveType::Plane, PrimitiveType::Quad,
                            PrimitiveType::Cone}) {
        if (name == primitiveName(t)) return t;
    }
    return PrimitiveType::None;
}

Mesh makeBox(Vec3 size) {
    Mesh m("Box");
    Vec3 h = size * 0.5f;
    const Vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    appendFace(m, {h.x, 0, 0}, y, z, size.y, size.z, 1);
    appendFace(m, {-h.x, 0, 0}, z, y, size.z, size.y, 1);
    appendFace(m, {0, h.y, 0}, z, x, size.z, size.x, 1);
    appendFace(m, {0, -h.y, 0}, x, z, size.x, size.z, 1);
    appendFace(m, {0, 0, h.z}, x, y, size.x, size.y, 1);
    appendFace(m, {0, 0, -h.z}, y, x, size.y, size.x, 1);
    return finish(std::move(m));
}

Mesh makeSphere(float radius, int segments, int rings) {
    Mesh m("Sphere");
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= rings; ++i) {
        float theta = kPi * float(i) / rings;
        profile.push_back({i == 0 || i == rings ? 0 : radius * std::sin(theta),
                           radius * std::cos(theta), std::sin(theta), std::cos(theta)});
    }
    appendLathe(m, profile, segments, Mat4(1));
    return finish(std::move(m));
}

Mesh makeCapsule(float radius, float height, int segments, int capRings) {
    Mesh m("Capsule");
    float half = std::max(0.0f, height * 0.5f - radius);
    appendLathe(m, capsuleProfile(radius, half, capRings), segments, Mat4(1));
    return finish(std::move(m));
}

Mesh makeCylinder(float radius, float height, int segments) {
    Mesh m("Cylinder");
    float h = height * 0.5f;
    // Caps and side are separate sweeps so the rim keeps hard edges.
    appendLathe(m, {{0, h, 0, 1}, {radius, h, 0, 1}}, segments, Mat4(1));
    appendLathe(m, {{radius, h, 1, 0}, {radius, -h, 1, 0}}, segments, Mat4(1));
    appendLathe(m, {{radius, -h, 0, -1}, {0, -h, 0, -1}}, segments, Mat4(1));
    return finish(std::move(m));
}

Mesh makeCone(float radius, float height, int segments) {
    Mesh m("Cone");
    float h = height * 0.5f;
    // The side's normal leans up by the slope: (height, radius) across the profile.
    float len = std::sqrt(height * height + radius * radius);
    float out = len > 0 ? height / len : 1, up = len > 0 ? radius / len : 0;
    appendLathe(m, {{0, h, out, up}, {radius, -h, out, up}}, segments, Mat4(1));
    appendLathe(m, {{radius, -h, 0, -1}, {0, -h, 0, -1}}, segments, Mat4(1));
    return finish(std::move(m));
}

Mesh makePlane(float size, int divisions) {
    Mesh m("Plane");
    appendFace(m, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}, size, size, std::max(1, divisions));
    return finish(std::move(m));
}

std::shared_ptr<const Mesh> primitiveMesh(PrimitiveType type) {
    static std::mutex lock;
    static std::array<std::shared_ptr<const Mesh>, 8> cache;
    if (type == PrimitiveType::None) return nullptr;
    std::lock_guard<std::mutex> guard(lock);
    auto& slot = cache[static_cast<size_t>(type)];
    if (!slot) {
        Mesh m;
        switch (type) {
            case PrimitiveType::Box:
                m = makeBox(Vec3(1));
                break;
            case PrimitiveType::Sphere:
                m = makeSphere(0.5f);
                break;
            case PrimitiveType::Capsule:
                m = makeCapsule(0.5f, 2);
                break;
            case PrimitiveType::Cylinder:
                m = makeCylinder(0.5f, 2);
                break;
            case PrimitiveType::Plane:
                m = makePlane(10, 10);
                break;
            case PrimitiveType::Cone:
                m = makeCone(0.5f, 1);
                break;
            case PrimitiveType::Quad: {
                Mesh q("Quad");
                appendFace(q, {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, 1, 1, 1);
                m = finish(std::move(q));
                break;
            }
            case PrimitiveType::None:
                break;
        }
        m.name = primitiveName(type);
        slot = std::make_shared<const Mesh>(std::move(m));
    }
    return slot;
}

}  // namespace engine
