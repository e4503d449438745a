/*
 * Runs page animations as graph wait nodes. The base class declares the shared inputs, starts a
 * tween through the subclass's startTween and suspends until the completion callback sets a flag;
 * the subclasses choose what is animated and its end value. A startTween that gives nothing has
 * already reported why, and the base then goes straight to the exit port without waiting.
 */
#include "toolkit/flow/page_nodes.h"

#include <memory>

#include "engine/core/transform.h"
#include "engine/graph/node_registry.h"
#include "engine/routine/routine_waits.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/opacity_group.h"
#include "engine/ui/ui_tweens.h"

namespace Tamsel {

using engine::graph::Flow;
using engine::graph::NodeSetup;
using engine::graph::ValueType;

void PageTweenNode::defineWait(NodeSetup& setup) {
    setup.read("ease", ease);
    target_ = setup.valueInput("target", ValueType::Object);
    immediately_ = setup.valueInput("immediately", true);
    time_ = setup.valueInput("time", 0.25f);
    // defineWait is final, so subclasses add their own settings and inputs through this call.
    definePage(setup);
}

// The coroutine holds flow by shared pointer, so the flow lives across the suspension. The shared
// inputs are read once, before the tween starts; later changes to them do not affect this run.
engine::Routine PageTweenNode::body(std::shared_ptr<Flow> flow) const {
    engine::Transform* target = flow->get<engine::Transform*>(target_);
    float time = flow->get<float>(time_);
    bool immediately = flow->get<bool>(immediately_);
    std::optional<engine::TweenHandle> tween;
    if (target) {
        tween = startTween(*flow, *target, time);
    } else {
        // tween stays empty here, so the check below handles a missing target and a failed start
        // alike.
        flow->error(*this, "has no target page");
    }
    if (!tween) {
        flow->run(exitPort());
        co_return;
    }
    // Each run has its own flag.
    auto done = std::make_shared<bool>(false);
    // The callback and the wait each hold the flag, so it outlives whichever of them goes first.
    tween->setEase(ease).onComplete([done] { *done = true; });
    // The exit port runs here while the page is still animating and once more after the wait, so
    // the nodes behind it must cope with two runs.
    if (immediately) flow->run(exitPort());
    // Named, not a temporary: GCC 12 destroys temporaries of a co_await expression twice.
    auto finished = engine::waitUntil([done] { return *done; });
    co_await finished;
    flow->run(exitPort());
}

void DoPageFade::definePage(NodeSetup& setup) {
    setup.readEnum("type", type);
}

std::optional<engine::TweenHandle> DoPageFade::startTween(Flow& flow, engine::Transform& target,
                                                          float time) const {
    auto* group = target.object().getComponent<engine::ui::OpacityGroup>();
    if (!group) {
        flow.error(*this, "no opacity group on '" + target.object().name() + "'");
        return std::nullopt;
    }
    return engine::ui::fade(*group, type == FadeType::In ? 1.0f : 0.0f, time);
}

void DoPageScale::definePage(NodeSetup& setup) {
    setup.readEnum("type", type);
}

std::optional<engine::TweenHandle> DoPageScale::startTween(Flow&, engine::Transform& target,
                                                           float time) const {
    return engine::tweenLocalScale(target, type == FadeType::In ? 1.0f : 0.0f, time);
}

void DoPageMove::definePage(NodeSetup& setup) {
    setup.readEnum("type", type);
    inOrOut_ = setup.valueInput("InOrOut", true);
}

std::optional<engine::TweenHandle> DoPageMove::startTween(Flow& flow, engine::Transform& target,
                                                          float time) const {
    engine::Vec3 destination{0, 0, 0};
    // Only a move off screen needs the canvas's reference size.
    if (!flow.get<bool>(inOrOut_)) {
        // With a reference resolution of 1920 by 1080, Left ends at x 1920, Right at x -1920, Top
        // at y 1080 and Bottom at y -1080.
        engine::Transform& holder = target.parent() ? *target.parent() : target;
        auto* scaler = holder.object().getComponent<engine::ui::CanvasScaler>();
        if (!scaler) {
            flow.error(*this, "no canvas scaler on '" + holder.object().name() + "' to move '" +
                                  target.object().name() + "' off screen by");
            return std::nullopt;
        }
        float w = scaler->referenceResolution.x;
        float h = scaler->referenceResolution.y;
        switch (type) {
            case MoveType::Left:
                destination = {w, 0, 0};
                break;
            case MoveType::Right:
                destination = {-w, 0, 0};
                break;
            case MoveType::Top:
                destination = {0, h, 0};
                break;
            case MoveType::Bottom:
                destination = {0, -h, 0};
                break;
        }
    }
    return engine::tweenLocalPosition(target, destination, time);
}

namespace {
const engine::graph::NodeRegistrar<DoPageFade> kFade("DoPageFade");
const engine::graph::NodeRegistrar<DoPageScale> kScale("DoPageScale");
const engine::graph::NodeRegistrar<DoPageMove> kMove("DoPageMove");
}  // namespace

}  // namespace Tamsel
