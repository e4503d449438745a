#pragma once
#include <memory>
#include <vector>

#include "engine/render/pipeline/render_pass.h"

namespace engine {

// The pipeline's renderer settings: the features that add passes to every camera.
class RendererAsset {
  public:
    // Adds a feature and creates it, as the editor does when one is added.
    void addFeature(std::shared_ptr<RendererFeature> feature);
    void removeFeature(const RendererFeature* feature);
    // Re-creates every feature after their settings changed.
    void recreate();
    const std::vector<std::shared_ptr<RendererFeature>>& features() const { return features_; }

  private:
    std::vector<std::shared_ptr<RendererFeature>> features_;
};

}  // namespace engine
