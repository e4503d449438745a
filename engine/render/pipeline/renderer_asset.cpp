/*
 * Holds the shared list of features, calling Create on each as it is added and again on recreate.
 */
#include "engine/render/pipeline/renderer_asset.h"

namespace engine {

void RendererAsset::addFeature(std::shared_ptr<RendererFeature> feature) {
    if (!feature) return;
    feature->Create();
    features_.push_back(std::move(feature));
}

void RendererAsset::removeFeature(const RendererFeature* feature) {
    // Matches by address; other owners keep the feature alive.
    std::erase_if(features_, [feature](const auto& f) { return f.get() == feature; });
}

void RendererAsset::recreate() {
    for (auto& f : features_) f->Create();
}

}  // namespace engine
