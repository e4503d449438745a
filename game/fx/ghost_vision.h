#pragma once
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "toolkit/services/blit.h"

// The screen's look while the ghost walks: a cold tint, then darkened edges, drawn by two
// full-screen Blit features on the renderer asset, one per pass of the material (each copy
// reads the camera's image, so the passes are chained through two features rather than drawn
// by one). The game sets GhostWalking; the features are on only while it holds.
class GhostVision : public engine::Component {
  public:
    // A material whose pass 0 tints and pass 1 darkens the edges.
    std::string materialPath = "materials/ghost_vision.json";

    void onCreate() override;
    void onDestroy() override;

    void SetGhostWalking(bool walking);
    bool GhostWalking() const { return walking_; }
    // 0: the tint, 1: the vignette.
    Tamsel::Blit* feature(int pass) const { return features_[pass].get(); }

  private:
    std::shared_ptr<Tamsel::Blit> features_[2];
    bool walking_ = false;
};
