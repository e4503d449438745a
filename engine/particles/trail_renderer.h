#pragma once
#include <deque>

#include "engine/particles/billboard_batch.h"
#include "engine/render/renderer.h"

namespace engine {

// A fading streak behind a moving object: the object's recent positions, each drawn as a
// camera-facing quad that narrows from startWidth to endWidth over `time` seconds.
class TrailRenderer : public Renderer {
  public:
    float time = 0.3f;
    float startWidth = 0.2f;
    float endWidth = 0;
    float minVertexDistance = 0.1f;
    bool emitting = true;

    // Forgets the trail so far (a pooled object put somewhere new).
    void clear() { points_.clear(); }
    int positionCount() const { return static_cast<int>(points_.size()); }

    void onAfterUpdate() override;
    void collect(DrawList& out) override;

  private:
    struct Point {
        Vec3 position;
        double time;
    };
    std::deque<Point> points_;
    BillboardBatch batch_;
    MaterialRef fallback_;
};

}  // namespace engine
