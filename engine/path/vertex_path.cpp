/*
 * Turns a Bezier path into a world-space polyline and answers queries by distance along it. The
 * constructor fills points and tangents, then sums the distances, and builds the normals last
 * because they need all three. The four vectors keep equal lengths, so one index reads a vertex
 * from each. Point, direction and normal queries go through locate(), which yields a vertex and a
 * blend share, while the closest-point search walks every segment.
 */
#include "engine/path/vertex_path.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Guards against an absurd spacing turning one segment into millions of vertices.
constexpr int kMaxSamplesPerSegment = 4096;
// Keeps some of the bend in a segment shorter than the spacing.
constexpr int kMinSamplesPerSegment = 4;

Vec3 normalizeOr(const Vec3& v, const Vec3& fallback) {
    float len = glm::length(v);
    return len > 1e-6f ? v / len : fallback;
}

std::array<Vec3, 4> moved(const std::array<Vec3, 4>& s, const Mat4& m) {
    std::array<Vec3, 4> out;
    for (size_t i = 0; i < 4; ++i) out[i] = Vec3(m * Vec4(s[i], 1));
    return out;
}

// Signed angle about axis that turns a onto b (both perpendicular to axis).
float signedAngle(const Vec3& a, const Vec3& b, const Vec3& axis) {
    return std::atan2(glm::dot(glm::cross(a, b), axis), glm::dot(a, b));
}

}  // namespace

VertexPath::VertexPath(const BezierPath& path, const Mat4& toWorld, float spacing)
    : closed_(path.closed()) {
    if (path.anchors().empty()) return;
    // A lone anchor becomes one vertex of a zero-length path, with fixed axes that ignore the
    // rotation in toWorld.
    if (path.segmentCount() == 0) {
        points_.push_back(Vec3(toWorld * Vec4(path.anchors().front(), 1)));
        tangents_.push_back(kForward);
        normals_.push_back(kUp);
        distances_.push_back(0);
        return;
    }
    spacing = std::max(spacing, 1e-4f);

    // Sample every segment at even parameter steps, as many as its control net's length
    // asks for; the last segment also adds its end point.
    for (int s = 0; s < path.segmentCount(); ++s) {
        // Moving the control points before sampling makes the spacing count in world units,
        // whatever the object's scale.
        const std::array<Vec3, 4> seg = moved(path.segment(s), toWorld);
        // The control net is never shorter than the curve, so the count errs towards finer
        // sampling: a net of 1.05 at spacing 0.1 gives 11 samples.
        float net = glm::distance(seg[0], seg[1]) + glm::distance(seg[1], seg[2]) +
                    glm::distance(seg[2], seg[3]);
        int samples = std::clamp(static_cast<int>(std::ceil(net / spacing)), kMinSamplesPerSegment,
                                 kMaxSamplesPerSegment);
        const bool last = s == path.segmentCount() - 1;
        // A segment's end is the next one's start, so only the last segment adds t = 1. On a
        // closed path that vertex repeats the first position, which brings the closing stretch
        // into length().
        for (int j = 0; j < samples + (last ? 1 : 0); ++j) {
            float t = static_cast<float>(j) / static_cast<float>(samples);
            Vec3 p = BezierPath::evaluate(seg, t);
            Vec3 d = BezierPath::derivative(seg, t);
            // A handle sitting on its anchor has no derivative there; look a little inward.
            if (glm::length(d) < 1e-6f)
                d = BezierPath::evaluate(seg, std::clamp(t + 1e-3f, 0.f, 1.f)) -
                    BezierPath::evaluate(seg, std::clamp(t - 1e-3f, 0.f, 1.f));
            points_.push_back(p);
            // Where even the inward look finds no direction, as with coinciding control points,
            // the previous tangent carries on.
            tangents_.push_back(normalizeOr(d, tangents_.empty() ? kForward : tangents_.back()));
        }
    }

    distances_.resize(points_.size());
    distances_[0] = 0;
    for (size_t i = 1; i < points_.size(); ++i) {
        // The sums never decrease, which the binary search in locate() relies on.
        distances_[i] = distances_[i - 1] + glm::distance(points_[i - 1], points_[i]);
    }
    buildFrames();
}

void VertexPath::buildFrames() {
    // Start from world up, or world forward when the path starts straight up or down.
    const Vec3& t0 = tangents_[0];
    // Taking away the part along the tangent leaves an up vector perpendicular to it.
    Vec3 up = kUp - t0 * glm::dot(kUp, t0);
    if (glm::length(up) < 1e-3f) up = kForward - t0 * glm::dot(kForward, t0);
    normals_.assign(points_.size(), Vec3(0));
    normals_[0] = glm::normalize(up);

    // Double reflection: carries the up vector from vertex to vertex with no twist of its own.
    for (size_t i = 0; i + 1 < points_.size(); ++i) {
        Vec3 v1 = points_[i + 1] - points_[i];
        float c1 = glm::dot(v1, v1);
        Vec3 r = normals_[i];
        Vec3 t = tangents_[i];
        if (c1 > 1e-12f) {
            // The first reflection, across the plane midway between the two points, carries the
            // frame to the next vertex. The second turns the reflected tangent onto the real one.
            // Each is skipped when its vector is near zero, as it would divide by that length
            // squared.
            r -= (2 / c1) * glm::dot(v1, r) * v1;
            t -= (2 / c1) * glm::dot(v1, t) * v1;
        }
        Vec3 v2 = tangents_[i + 1] - t;
        float c2 = glm::dot(v2, v2);
        if (c2 > 1e-12f) r -= (2 / c2) * glm::dot(v2, r) * v2;
        Vec3 tn = tangents_[i + 1];
        // Removes the drift along the tangent that rounding leaves, so errors do not build up from
        // vertex to vertex.
        normals_[i + 1] = normalizeOr(r - tn * glm::dot(r, tn), normals_[i]);
    }

    // A closed path ends where it starts: spread the mismatch of the frame over its length.
    if (closed_ && length() > 0) {
        float mismatch = signedAngle(normals_.back(), normals_.front(), tangents_.back());
        for (size_t i = 1; i < points_.size(); ++i) {
            // With a mismatch of 0.4 radians, a vertex halfway along turns by 0.2 and the last by
            // the full 0.4, onto the first normal.
            float share = distances_[i] / length();
            normals_[i] = glm::angleAxis(mismatch * share, tangents_[i]) * normals_[i];
        }
    }
}

VertexPath::Place VertexPath::locate(float distance, EndOfPathInstruction rule) const {
    float d = wrapPathDistance(distance, length(), rule);
    // Finds the first vertex beyond d, so the one before it is at or before d. With distances 0,
    // 2, 5 and d = 3, next is 2, index is 1 and t is 1/3.
    auto it = std::upper_bound(distances_.begin(), distances_.end(), d);
    size_t next = static_cast<size_t>(it - distances_.begin());
    // At the full length no vertex lies beyond d, so the last one is returned; callers must not
    // read the vertex after it.
    if (next >= distances_.size()) return {distances_.size() - 1, 0};
    size_t index = next == 0 ? 0 : next - 1;
    float span = distances_[next] - distances_[index];
    return {index, span > 0 ? (d - distances_[index]) / span : 0};
}

Vec3 VertexPath::pointAtDistance(float distance, EndOfPathInstruction rule) const {
    if (points_.empty()) return Vec3(0);
    Place p = locate(distance, rule);
    if (p.index + 1 >= points_.size()) return points_[p.index];
    return glm::mix(points_[p.index], points_[p.index + 1], p.t);
}

Vec3 VertexPath::directionAtDistance(float distance, EndOfPathInstruction rule) const {
    if (points_.empty()) return kForward;
    Place p = locate(distance, rule);
    if (p.index + 1 >= points_.size()) return tangents_[p.index];
    // Blending shortens the vector, and opposite tangents can cancel out, in which case the
    // earlier vertex's tangent is used.
    return normalizeOr(glm::mix(tangents_[p.index], tangents_[p.index + 1], p.t),
                       tangents_[p.index]);
}

Vec3 VertexPath::normalAtDistance(float distance, EndOfPathInstruction rule) const {
    if (points_.empty()) return kUp;
    Place p = locate(distance, rule);
    if (p.index + 1 >= points_.size()) return normals_[p.index];
    return normalizeOr(glm::mix(normals_[p.index], normals_[p.index + 1], p.t), normals_[p.index]);
}

Quat VertexPath::rotationAtDistance(float distance, EndOfPathInstruction rule) const {
    if (points_.empty()) return identityQuat();
    return lookRotation(directionAtDistance(distance, rule), normalAtDistance(distance, rule));
}

float VertexPath::closestDistanceAlongPath(const Vec3& point) const {
    if (points_.size() < 2) return 0;
    float best = std::numeric_limits<float>::max();
    float bestDistance = 0;
    for (size_t i = 0; i + 1 < points_.size(); ++i) {
        Vec3 ab = points_[i + 1] - points_[i];
        float len2 = glm::dot(ab, ab);
        // Projects the point onto the segment's line and clamps to its ends. A segment of zero
        // length is measured from its start.
        float t = len2 > 0 ? std::clamp(glm::dot(point - points_[i], ab) / len2, 0.0f, 1.0f) : 0;
        Vec3 off = points_[i] + ab * t - point;
        float d2 = glm::dot(off, off);
        // The strict comparison keeps the earliest of equally near places along the path.
        if (d2 < best) {
            best = d2;
            bestDistance = distances_[i] + (distances_[i + 1] - distances_[i]) * t;
        }
    }
    return bestDistance;
}

}  // namespace engine
