#pragma once
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

// A level's own camera: its lens and offset for the scene's virtual camera, and an aim for the
// follower rig (its temporary target) placed by FrameTarget every frame. Levels set it in
// their files; without one the rig follows as it always does.
class LevelCamera : public engine::Component {
  public:
    engine::Vec3 followOffset{0, 10, -8};
    float fieldOfView = 60;
    // Seconds of the player's travel the aim runs ahead, and at most this many metres.
    float lookAheadTime = 0.6f;
    float lookAheadMax = 2;
    float goalRange = 5;
    // The level's near and far ends stay this far inside the view's bottom and top edges.
    float edgePadding = 0.5f;
    // Widens the view (by moving the camera back, up to maxPullBack times the offset) so that
    // the level's width fits on a narrow screen.
    bool fitWidth = true;
    float widthMargin = 0.5f;
    float maxPullBack = 1.8f;

    void onStart() override;
    void onUpdate() override;
    void onDestroy() override;

  private:
    void MeasureLevel();
    void ApplyLens();

    engine::Handle<engine::SceneObject> aim_;
    engine::Vec3 levelMin_{0}, levelMax_{0};
    engine::Vec3 lastPlayer_{0};
    engine::Vec3 velocity_{0};
    bool havePlayer_ = false;
    bool widthFits_ = true;
    float nearMargin_ = 0, farMargin_ = 0;
    int screenWidth_ = 0, screenHeight_ = 0;
};
