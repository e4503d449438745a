#include "engine/motor/velocity_clip.h"

#include <cmath>

namespace engine {

namespace {

bool inCone(const Vec3& c, std::span<const CollisionPlane> planes, float tolerance) {
    for (const CollisionPlane& p : planes) {
        if (p.clipVelocity && glm::dot(c, p.normal) < -tolerance) return false;
    }
    return true;
}

float distance2(const Vec3& a, const Vec3& b) {
    Vec3 d = a - b;
    return glm::dot(d, d);
}

}  // namespace

Vec3 clipVector(const Vec3& v, std::span<const CollisionPlane> planes) {
    // The feasible set is a polyhedral cone; its projection of v lies on the cone's interior,
    // one of its faces, one of its edges (creases of two planes) or its apex. Trying each
    // in turn and keeping the closest feasible candidate is exact; plane counts are small.
    float tolerance = 1e-5f * (glm::length(v) + 1e-6f);
    if (inCone(v, planes, tolerance)) return v;

    Vec3 best{0, 0, 0};
    float bestDistance = glm::dot(v, v);
    auto consider = [&](const Vec3& candidate) {
        float d = distance2(v, candidate);
        if (d < bestDistance && inCone(candidate, planes, tolerance)) {
            best = candidate;
            bestDistance = d;
        }
    };

    for (size_t i = 0; i < planes.size(); ++i) {
        if (!planes[i].clipVelocity) continue;
        const Vec3& n = planes[i].normal;
        float into = glm::dot(v, n);
        if (into < 0) consider(v - n * into);
    }
    for (size_t i = 0; i < planes.size(); ++i) {
        if (!planes[i].clipVelocity) continue;
        for (size_t j = i + 1; j < planes.size(); ++j) {
            if (!planes[j].clipVelocity) continue;
            Vec3 crease = glm::cross(planes[i].normal, planes[j].normal);
            float len2 = glm::dot(crease, crease);
            if (len2 < 1e-10f) continue;
            crease /= std::sqrt(len2);
            consider(crease * glm::dot(v, crease));
        }
    }
    return best;
}

Vec3 directionTangentToSurface(const Vec3& direction, const Vec3& surfaceNormal, const Vec3& up) {
    Vec3 side = glm::cross(direction, up);
    Vec3 t = glm::cross(surfaceNormal, side);
    float len = glm::length(t);
    return len > 1e-6f ? t / len : Vec3{0, 0, 0};
}

Vec3 obstructionNormal(const Vec3& hitNormal, const Vec3& groundNormal, const Vec3& up,
                       bool grounded, bool hitStable) {
    if (!grounded || hitStable) return hitNormal;
    Vec3 alongGround = glm::cross(groundNormal, hitNormal);
    Vec3 n = glm::cross(alongGround, up);
    float len = glm::length(n);
    if (len < 1e-6f) {
        // The obstacle faces straight along up (a ceiling): fall back to its flat part.
        n = hitNormal - up * glm::dot(hitNormal, up);
        len = glm::length(n);
        if (len < 1e-6f) return hitNormal;
    }
    n /= len;
    return glm::dot(n, hitNormal) < 0 ? -n : n;
}

}  // namespace engine
