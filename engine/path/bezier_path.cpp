#include "engine/path/bezier_path.h"

namespace engine {

namespace {

// Handle length as a share of the distance to the neighbour. With this value four evenly
// spaced anchors make a near-perfect circle (4/3 tan(pi/8) of the radius, over the chord).
constexpr float kHandleShare = 0.3905f;

Vec3 safeNormalize(const Vec3& v) {
    float len = glm::length(v);
    return len > 1e-6f ? v / len : Vec3(0);
}

}  // namespace

BezierPath::BezierPath(std::vector<Vec3> anchors, bool closed)
    : anchors_(std::move(anchors)), closed_(closed && anchors_.size() >= 2) {
    placeControls();
}

int BezierPath::segmentCount() const {
    return static_cast<int>(segments_.size());
}

void BezierPath::placeControls() {
    const int n = static_cast<int>(anchors_.size());
    if (n < 2) return;
    const int count = closed_ ? n : n - 1;
    segments_.assign(static_cast<size_t>(count), {});

    // Handles of an anchor with neighbours on both sides lie on the line through it that
    // bisects the directions to those neighbours, each scaled by its own neighbour distance.
    std::vector<Vec3> in(static_cast<size_t>(n)), out(static_cast<size_t>(n));
    std::vector<bool> placed(static_cast<size_t>(n), false);
    for (int i = 0; i < n; ++i) {
        if (!closed_ && (i == 0 || i == n - 1)) continue;
        const Vec3& a = anchors_[static_cast<size_t>(i)];
        const Vec3& prev = anchors_[static_cast<size_t>((i + n - 1) % n)];
        const Vec3& next = anchors_[static_cast<size_t>((i + 1) % n)];
        Vec3 dir = safeNormalize(safeNormalize(next - a) - safeNormalize(prev - a));
        if (dir == Vec3(0)) dir = safeNormalize(next - prev);
        in[static_cast<size_t>(i)] = a - dir * glm::length(prev - a) * kHandleShare;
        out[static_cast<size_t>(i)] = a + dir * glm::length(next - a) * kHandleShare;
        placed[static_cast<size_t>(i)] = true;
    }

    // The ends of an open path aim halfway to their neighbour's near handle, so the curve
    // leaves them without a kink; with no handle to aim at, the segment is straight.
    if (!closed_) {
        const Vec3& first = anchors_.front();
        const Vec3& second = anchors_[1];
        out[0] = placed[1] ? first + (in[1] - first) * 0.5f : first + (second - first) / 3.0f;
        const Vec3& last = anchors_.back();
        const Vec3& beforeLast = anchors_[static_cast<size_t>(n - 2)];
        in[static_cast<size_t>(n - 1)] =
            placed[static_cast<size_t>(n - 2)]
                ? last + (out[static_cast<size_t>(n - 2)] - last) * 0.5f
                : last + (beforeLast - last) / 3.0f;
    }

    for (int s = 0; s < count; ++s) {
        const size_t a = static_cast<size_t>(s);
        const size_t b = static_cast<size_t>((s + 1) % n);
        segments_[a] = {anchors_[a], out[a], in[b], anchors_[b]};
    }
}

Vec3 BezierPath::evaluate(const std::array<Vec3, 4>& s, float t) {
    float u = 1 - t;
    return u * u * u * s[0] + 3 * u * u * t * s[1] + 3 * u * t * t * s[2] + t * t * t * s[3];
}

Vec3 BezierPath::derivative(const std::array<Vec3, 4>& s, float t) {
    float u = 1 - t;
    return 3 * u * u * (s[1] - s[0]) + 6 * u * t * (s[2] - s[1]) + 3 * t * t * (s[3] - s[2]);
}

}  // namespace engine
