#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/path/bezier_path.h"
#include "engine/path/vertex_path.h"

namespace engine {

// A Bezier path placed in the scene: anchors in the object's own space, queries in world
// space. The sampled path follows the object when it moves; it is resampled on the first
// query after the path or the object's pose changed.
class BezierPathComponent : public Component {
  public:
    // What level files set; read when the component is created.
    std::vector<Vec3> points;
    bool closed = false;
    // Largest distance between sampled vertices, in world units.
    float vertexSpacing = 0.1f;

    // Raised after the path was replaced.
    Event<> updated;

    void onCreate() override;

    // Replaces the path (anchors in the object's own space) and raises `updated`.
    void setPath(BezierPath path);
    void setPoints(std::vector<Vec3> anchors, bool isClosed);
    const BezierPath& bezierPath() const { return bezier_; }

    // The sampled path in world space.
    const VertexPath& path();
    float length() { return path().length(); }
    Vec3 pointAtDistance(float distance, EndOfPathInstruction rule = EndOfPathInstruction::Loop) {
        return path().pointAtDistance(distance, rule);
    }
    Quat rotationAtDistance(float distance,
                            EndOfPathInstruction rule = EndOfPathInstruction::Loop) {
        return path().rotationAtDistance(distance, rule);
    }
    Vec3 directionAtDistance(float distance,
                             EndOfPathInstruction rule = EndOfPathInstruction::Loop) {
        return path().directionAtDistance(distance, rule);
    }
    float closestDistanceAlongPath(const Vec3& worldPoint) {
        return path().closestDistanceAlongPath(worldPoint);
    }

  private:
    BezierPath bezier_;
    VertexPath sampled_;
    Mat4 sampledWith_{0};
    float sampledSpacing_ = 0;
    bool dirty_ = true;
};

}  // namespace engine
