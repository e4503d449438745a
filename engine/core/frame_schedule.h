#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine {

// Every slot of a frame, in the order the frame runs them. Services register a handler into
// their slot; the runtime walks the component hooks in the hook slots and does its own work
// (destruction, scene loads) in the runtime slots. Order never depends on which service was
// created first.
enum class Slot : uint8_t {
    // input
    InputFrame,
    DrawnQueueReset,
    CanvasLayoutForInput,
    // physics step (repeated at the fixed step)
    StepInput,
    StepHooks,
    PuppetsBeforeStep,
    Motors,
    WorldStep,
    PuppetsAfterStep,
    ContactEvents,
    StepRoutines,
    // update
    FrameHooks,
    Crowd,
    Routines,
    Tweens,
    // animation
    PoseFix,
    PoseAnimators,
    PoseInteractions,
    PoseFullBodyIk,
    PoseLookAtIk,
    PosePuppets,
    Particles,
    // after update
    AfterUpdateHooks,
    // draw
    Cameras,
    CanvasLayout,
    Draw,
    // end of frame
    EndOfFrame,
    Destruction,
    SceneLoads,
    Count
};

inline constexpr size_t kSlotCount = static_cast<size_t>(Slot::Count);

// The phases of a frame, in order; the physics step repeats at the fixed step.
enum class Phase : uint8_t { Input, PhysicsStep, Update, Animation, AfterUpdate, Draw, EndOfFrame };

constexpr std::string_view phaseName(Phase p) {
    constexpr std::string_view names[] = {
        "input", "physics-step", "update", "animation", "after-update", "draw", "end-of-frame"};
    return names[static_cast<size_t>(p)];
}

enum class SlotKind : uint8_t {
    Service,  // one service's handler
    Hooks,    // the runtime walks the components' hook of this slot
    Runtime,  // the runtime's own work
};

struct SlotInfo {
    Slot slot;
    Phase phase;
    std::string_view name;
    SlotKind kind;
    std::string_view what;
};

// The frame schedule: the one place that says what runs when.
inline constexpr std::array<SlotInfo, kSlotCount> kFrameSchedule{{
    {Slot::InputFrame, Phase::Input, "input", SlotKind::Service, "keys and pointers of this frame"},
    {Slot::DrawnQueueReset, Phase::Input, "drawn-queue-reset", SlotKind::Service,
     "forget the draws of the last frame"},
    {Slot::CanvasLayoutForInput, Phase::Input, "canvas-layout-for-input", SlotKind::Service,
     "lay canvases out so pointer tests see this frame's rectangles"},
    {Slot::StepInput, Phase::PhysicsStep, "step-input", SlotKind::Service,
     "presses seen by the step hooks"},
    {Slot::StepHooks, Phase::PhysicsStep, "step-hooks", SlotKind::Hooks, "onPhysicsStep"},
    {Slot::PuppetsBeforeStep, Phase::PhysicsStep, "puppets-before-step", SlotKind::Service,
     "puppet bodies take the animated pose"},
    {Slot::Motors, Phase::PhysicsStep, "motors", SlotKind::Service, "character motors sweep"},
    {Slot::WorldStep, Phase::PhysicsStep, "world-step", SlotKind::Service,
     "the physics world steps"},
    {Slot::PuppetsAfterStep, Phase::PhysicsStep, "puppets-after-step", SlotKind::Service,
     "puppets read their bodies back"},
    {Slot::ContactEvents, Phase::PhysicsStep, "contact-events", SlotKind::Service,
     "trigger and collision notifications"},
    {Slot::StepRoutines, Phase::PhysicsStep, "step-routines", SlotKind::Service,
     "routines waiting for a physics step"},
    {Slot::FrameHooks, Phase::Update, "frame-hooks", SlotKind::Hooks, "onUpdate"},
    {Slot::Crowd, Phase::Update, "crowd", SlotKind::Service, "navigation agents move"},
    {Slot::Routines, Phase::Update, "routines", SlotKind::Service, "wait routines"},
    {Slot::Tweens, Phase::Update, "tweens", SlotKind::Service, "tweens and delayed calls"},
    {Slot::PoseFix, Phase::Animation, "pose-fix", SlotKind::Service,
     "solvers put back the bones they bent"},
    {Slot::PoseAnimators, Phase::Animation, "pose-animators", SlotKind::Service,
     "animators pose the skeletons (state behaviours hear of it)"},
    {Slot::PoseInteractions, Phase::Animation, "pose-interactions", SlotKind::Service,
     "interactions aim effectors"},
    {Slot::PoseFullBodyIk, Phase::Animation, "pose-full-body-ik", SlotKind::Service,
     "full-body IK bends the limbs"},
    {Slot::PoseLookAtIk, Phase::Animation, "pose-look-at-ik", SlotKind::Service, "look-at IK"},
    {Slot::PosePuppets, Phase::Animation, "pose-puppets", SlotKind::Service,
     "puppets follow the pose, or limp ones write it; pose work left to the workers is done"},
    {Slot::Particles, Phase::Animation, "particles", SlotKind::Service, "particle systems"},
    {Slot::AfterUpdateHooks, Phase::AfterUpdate, "after-update-hooks", SlotKind::Hooks,
     "onAfterUpdate"},
    {Slot::Cameras, Phase::Draw, "cameras", SlotKind::Service,
     "virtual cameras place the main camera"},
    {Slot::CanvasLayout, Phase::Draw, "canvas-layout", SlotKind::Service, "canvases are laid out"},
    {Slot::Draw, Phase::Draw, "draw", SlotKind::Service, "the scene and overlays are drawn"},
    {Slot::EndOfFrame, Phase::EndOfFrame, "end-of-frame", SlotKind::Service,
     "services finishing the frame"},
    {Slot::Destruction, Phase::EndOfFrame, "destruction", SlotKind::Runtime,
     "deferred destruction"},
    {Slot::SceneLoads, Phase::EndOfFrame, "scene-loads", SlotKind::Runtime,
     "a requested scene load"},
}};

constexpr bool scheduleInSlotOrder() {
    for (size_t i = 0; i < kSlotCount; ++i) {
        if (static_cast<size_t>(kFrameSchedule[i].slot) != i) return false;
        if (i > 0 && kFrameSchedule[i].phase < kFrameSchedule[i - 1].phase) return false;
    }
    return true;
}
static_assert(scheduleInSlotOrder(),
              "the schedule lists every slot once, in frame order, each phase's slots together");

inline const SlotInfo& slotInfo(Slot s) {
    return kFrameSchedule[static_cast<size_t>(s)];
}

}  // namespace engine
