#pragma once

namespace engine {

class QualitySettings;

// What a quality level changes in drawing. The lowest level draws no shadows and renders the
// scene at reduced resolution; each level above it widens the shadows' reach and sharpens
// the image, up to the full screen resolution at the middle level and above.
struct RenderQuality {
    bool shadows = true;
    float shadowDistanceScale = 1;  // times the environment's shadow distance
    float renderScale = 1;          // scene resolution relative to the screen
};

RenderQuality renderQualityFor(int level, int levelCount);
RenderQuality renderQualityFor(const QualitySettings& quality);

}  // namespace engine
