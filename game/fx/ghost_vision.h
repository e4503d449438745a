#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/pipeline/render_pass.h"

// The screen's look while the ghost walks: the renderer asset's "GhostVision" features (a
// cold tint, then darkened edges: two Blit features, one per pass of their material, since
// each copy reads the camera's image afresh). The game sets GhostWalking; the features are
// on only while it holds.
class GhostVision : public engine::Component {
  public:
    static constexpr const char* kFeaturePrefix = "GhostVision";
    // Installed as the renderer asset when the render service has none yet.
    std::string rendererPath = "renderers/game.json";

    void onCreate() override;
    void onDestroy() override;

    void SetGhostWalking(bool walking);
    bool GhostWalking() const { return walking_; }
    // The renderer asset's features it switches, in asset order.
    const std::vector<engine::RendererFeature*>& features() const { return features_; }

  private:
    std::vector<engine::RendererFeature*> features_;
    bool walking_ = false;
};
