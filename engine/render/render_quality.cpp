#include "engine/render/render_quality.h"

#include <algorithm>

#include "engine/core/screen.h"

namespace engine {

RenderQuality renderQualityFor(int level, int levelCount) {
    RenderQuality q;
    int top = std::max(1, levelCount - 1);
    float f = std::clamp(float(level) / float(top), 0.0f, 1.0f);
    q.shadows = level > 0;
    q.shadowDistanceScale = 0.4f + 0.6f * f;
    // Full resolution from the middle level up; below it, down to half at the lowest.
    q.renderScale = std::min(1.0f, 0.5f + f);
    return q;
}

RenderQuality renderQualityFor(const QualitySettings& quality) {
    return renderQualityFor(quality.level(), static_cast<int>(quality.names().size()));
}

}  // namespace engine
