#include "game/camera/level_camera.h"

#include <algorithm>
#include <vector>

#include "engine/assets/registrar.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/runtime.h"
#include "engine/physics/box_collider.h"
#include "game/camera/level_framing.h"
#include "game/character/player_body.h"
#include "game/movement/easy_character_controller.h"
#include "toolkit/camera/camera_follower_center.h"
#include "toolkit/props/final_part.h"

namespace {
const auto kRegistration = engine::Registrar<LevelCamera>("LevelCamera")
                               .field("followOffset", &LevelCamera::followOffset)
                               .field("fieldOfView", &LevelCamera::fieldOfView)
                               .field("lookAheadTime", &LevelCamera::lookAheadTime)
                               .field("lookAheadMax", &LevelCamera::lookAheadMax)
                               .field("goalRange", &LevelCamera::goalRange)
                               .field("edgePadding", &LevelCamera::edgePadding)
                               .field("fitWidth", &LevelCamera::fitWidth)
                               .field("widthMargin", &LevelCamera::widthMargin)
                               .field("maxPullBack", &LevelCamera::maxPullBack);

// How quickly the measured travel follows the player's (1/s): steady enough not to swing the
// view at every turn.
constexpr float kTravelSharpness = 3;
// How far inside the level's far end the aim stops.
constexpr float kFarMargin = 2;

engine::VirtualCamera* RigCamera() {
    Tamsel::CameraFollowerCenter* rig = Tamsel::CameraFollowerCenter::Instance();
    return rig ? rig->myCamera.get() : nullptr;
}
}  // namespace

void LevelCamera::onStart() {
    MeasureLevel();
    engine::SceneObject* aim = runtime().createObject("CameraAim", &transform());
    aim_ = aim;
    if (Tamsel::CameraFollowerCenter* rig = Tamsel::CameraFollowerCenter::Instance())
        rig->temporary = aim;
    ApplyLens();
}

void LevelCamera::onDestroy() {
    Tamsel::CameraFollowerCenter* rig = Tamsel::CameraFollowerCenter::Instance();
    if (rig && aim_ && rig->temporary.get() == aim_.get()) rig->temporary = nullptr;
}

void LevelCamera::MeasureLevel() {
    // The level's extent: what stands on it and what it stands on (triggers and the
    // characters' capsules are not boxes of the level).
    std::vector<engine::BoxCollider*> boxes;
    object().getComponentsInChildren(boxes);
    bool first = true;
    for (engine::BoxCollider* box : boxes) {
        if (box->isTrigger()) continue;
        engine::ColliderBounds b = box->bounds();
        levelMin_ = first ? b.min() : glm::min(levelMin_, b.min());
        levelMax_ = first ? b.max() : glm::max(levelMax_, b.max());
        first = false;
    }
    if (first) levelMin_ = levelMax_ = transform().position();
}

void LevelCamera::ApplyLens() {
    engine::VirtualCamera* cam = RigCamera();
    const engine::ScreenSettings& screen = runtime().screen();
    screenWidth_ = screen.width;
    screenHeight_ = screen.height;
    if (!cam) return;
    cam->lens.fieldOfView = fieldOfView;
    cam->followOffset = followOffset;
    widthFits_ = true;
    if (fitWidth && screen.height > 0) {
        const float aspect = float(screen.width) / float(screen.height);
        const float need = FitDistance(levelMax_.x - levelMin_.x, widthMargin, fieldOfView, aspect);
        const float have = glm::length(followOffset);
        if (have > 0 && need > have) {
            const float pull = std::min(need / have, maxPullBack);
            cam->followOffset = followOffset * pull;
            widthFits_ = need <= have * pull;
        }
    }
    // The aim keeps the level's near end just inside the view's bottom edge, so no sky shows
    // below it; far ahead the view reaches past the level anyway, to the horizon.
    const GroundView seen = SeenAroundAim(cam->followOffset, fieldOfView);
    nearMargin_ = std::max(0.0f, seen.behind - edgePadding);
    farMargin_ = std::max(0.0f, std::min(kFarMargin, seen.ahead - edgePadding));
}

void LevelCamera::onUpdate() {
    engine::SceneObject* aim = aim_.get();
    if (!aim) return;
    const engine::ScreenSettings& screen = runtime().screen();
    if (screen.width != screenWidth_ || screen.height != screenHeight_) ApplyLens();

    EasyCharacterController* driver = EasyCharacterController::Instance();
    PlayerBody* player = driver ? driver->playerBody.get() : nullptr;
    if (!player) return;  // between a death and the next birth the aim holds still
    const engine::Vec3 at = player->transform().position();
    const float dt = time().deltaTime;
    if (havePlayer_ && dt > 0) {
        engine::Vec3 moved = (at - lastPlayer_) / dt;
        moved.y = 0;
        // A respawn is a jump, not a run.
        if (glm::length(moved) > 20) moved = engine::Vec3(0);
        velocity_ += (moved - velocity_) * std::clamp(kTravelSharpness * dt, 0.0f, 1.0f);
    }
    lastPlayer_ = at;
    havePlayer_ = true;

    FramingInput in;
    in.player = at;
    in.ahead = velocity_ * lookAheadTime;
    if (float len = glm::length(in.ahead); len > lookAheadMax) in.ahead *= lookAheadMax / len;
    in.levelMin = levelMin_;
    in.levelMax = levelMax_;
    if (auto* finish = runtime().findFirst<Tamsel::FinalPart>())
        in.goal = finish->transform().position();
    in.goalRange = goalRange;
    in.nearMargin = nearMargin_;
    in.farMargin = farMargin_;
    in.widthFits = widthFits_;
    aim->transform().setPosition(FrameTarget(in));
}
