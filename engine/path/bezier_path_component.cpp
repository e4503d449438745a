/*
 * Holds a curve in the object's space and a cached world-space sampling of it. Replacing the curve
 * only marks the cache stale, and path() resamples on demand, so several changes between queries
 * cost one sampling.
 */
#include "engine/path/bezier_path_component.h"

#include "engine/assets/registrar.h"

namespace engine {

static const auto kRegistration = Registrar<BezierPathComponent>("BezierPathComponent")
                                      .field("points", &BezierPathComponent::points)
                                      .field("closed", &BezierPathComponent::closed)
                                      .field("vertexSpacing", &BezierPathComponent::vertexSpacing);

void BezierPathComponent::onCreate() {
    bezier_ = BezierPath(points, closed);
    dirty_ = true;
}

void BezierPathComponent::setPath(BezierPath path) {
    bezier_ = std::move(path);
    points = bezier_.anchors();
    closed = bezier_.closed();
    dirty_ = true;
    // Raised last, so a listener that calls path() gets the new curve.
    updated.raise();
}

void BezierPathComponent::setPoints(std::vector<Vec3> anchors, bool isClosed) {
    setPath(BezierPath(std::move(anchors), isClosed));
}

const VertexPath& BezierPathComponent::path() {
    Mat4 toWorld = transform().localToWorldMatrix();
    // The public points and closed fields are not compared here, so writing to them alone does not
    // cause a resample.
    if (dirty_ || toWorld != sampledWith_ || vertexSpacing != sampledSpacing_) {
        sampled_ = VertexPath(bezier_, toWorld, vertexSpacing);
        sampledWith_ = toWorld;
        sampledSpacing_ = vertexSpacing;
        dirty_ = false;
    }
    return sampled_;
}

}  // namespace engine
