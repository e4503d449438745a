/*
 * Records where the object has been and turns those positions into quads when drawn. Points enter
 * at the back and expire from the front, so the deque stays in time order.
 */
#include "engine/particles/trail_renderer.h"

#include "engine/assets/registrar.h"
#include "engine/core/runtime.h"
#include "engine/render/render_asset_fields.h"

namespace engine {

namespace {
const auto kRegistration = Registrar<TrailRenderer>("TrailRenderer")
                               .field("materials", &TrailRenderer::materials, readMaterialList)
                               .field("time", &TrailRenderer::time)
                               .field("startWidth", &TrailRenderer::startWidth)
                               .field("endWidth", &TrailRenderer::endWidth)
                               .field("minVertexDistance", &TrailRenderer::minVertexDistance)
                               .field("emitting", &TrailRenderer::emitting);
}  // namespace

void TrailRenderer::onAfterUpdate() {
    double now = runtime().time().time;
    while (!points_.empty() && now - points_.front().time > time) points_.pop_front();
    // Expiry comes before this check, so a trail that no longer emits still fades out.
    if (!emitting) return;
    Vec3 here = transform().position();
    // A resting object adds no second point until its last one has expired.
    if (points_.empty() || glm::distance(points_.back().position, here) >= minVertexDistance) {
        points_.push_back({here, now});
    }
}

void TrailRenderer::collect(DrawList& out) {
    if (points_.empty()) return;
    const Material* material = sharedMaterial();
    if (!material) {
        if (!fallback_) fallback_ = std::make_shared<Material>("Trail", ShaderKind::Unlit);
        material = fallback_.get();
    }
    double now = runtime().time().time;
    batch_.begin(runtime());
    for (const Point& p : points_) {
        // With time 0.3, a point 0.15 seconds old has age 0.5 and gets the width midway between
        // start and end. A time of zero counts as fully aged, which avoids the division.
        float age = time > 0 ? static_cast<float>((now - p.time) / time) : 1.0f;
        batch_.add(p.position, glm::mix(startWidth, endWidth, glm::clamp(age, 0.0f, 1.0f)));
    }
    batch_.draw(out, material);
}

}  // namespace engine
