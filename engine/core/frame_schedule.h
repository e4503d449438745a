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
    Motors,
    PuppetsBeforeStep,
    WorldStep,
    PuppetsAfterStep,
    ContactEvents,
    StepRoutines,
    // update
    FrameHooks,
    Routines,
    Crowd,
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

enum class SlotKind : uint8_t {
    Service,  // one service's handler
    Hooks,    // the runtime walks the components' hook of this slot
    Runtime,  // the runtime's own work
};

struct SlotInfo {
    Slot slot;
    std::string_view phase;
    std::string_view name;
    SlotKind kind;
    std::string_view what;
};

// The frame schedule: the one place that says what runs when.
inline constexpr std::array<SlotInfo, kSlotCount> kFrameSchedule{{
    {Slot::InputFrame, "input", "input", SlotKind::Service, "keys and pointers of this frame"},
    {Slot::DrawnQueueReset, "input", "drawn-queue-reset", SlotKind::Service,
     "forget the draws of the last frame"},
    {Slot::CanvasLayoutForInput, "input", "canvas-layout-for-input", SlotKind::Service,
     "lay canvases out so pointer tests see this frame's rectangles"},
    {Slot::StepInput, "physics-step", "step-input", SlotKind::Service,
     "presses seen by the step hooks"},
    {Slot::StepHooks, "physics-step", "step-hooks", SlotKind::Hooks, "onPhysicsStep"},
    {Slot::Motors, "physics-step", "motors", SlotKind::Service, "character motors sweep"},
    {Slot::PuppetsBeforeStep, "physics-step", "puppets-before-step", SlotKind::Service,
     "puppet bodies take the animated pose"},
    {Slot::WorldStep, "physics-step", "world-step", SlotKind::Service, "the physics world steps"},
    {Slot::PuppetsAfterStep, "physics-step", "puppets-after-step", SlotKind::Service,
     "puppets read their bodies back"},
    {Slot::ContactEvents, "physics-step", "contact-events", SlotKind::Service,
     "trigger and collision notifications"},
    {Slot::StepRoutines, "physics-step", "step-routines", SlotKind::Service,
     "routines waiting for a physics step"},
    {Slot::FrameHooks, "update", "frame-hooks", SlotKind::Hooks, "onUpdate"},
    {Slot::Routines, "update", "routines", SlotKind::Service, "wait routines"},
    {Slot::Crowd, "update", "crowd", SlotKind::Service, "navigation agents move"},
    {Slot::Tweens, "update", "tweens", SlotKind::Service, "tweens and delayed calls"},
    {Slot::PoseFix, "animation", "pose-fix", SlotKind::Service,
     "solvers put back the bones they bent"},
    {Slot::PoseAnimators, "animation", "pose-animators", SlotKind::Service,
     "animators pose the skeletons (state behaviours hear of it)"},
    {Slot::PoseInteractions, "animation", "pose-interactions", SlotKind::Service,
     "interactions aim effectors"},
    {Slot::PoseFullBodyIk, "animation", "pose-full-body-ik", SlotKind::Service,
     "full-body IK bends the limbs"},
    {Slot::PoseLookAtIk, "animation", "pose-look-at-ik", SlotKind::Service, "look-at IK"},
    {Slot::PosePuppets, "animation", "pose-puppets", SlotKind::Service,
     "puppets follow the pose, or limp ones write it"},
    {Slot::Particles, "animation", "particles", SlotKind::Service, "particle systems"},
    {Slot::AfterUpdateHooks, "after-update", "after-update-hooks", SlotKind::Hooks,
     "onAfterUpdate"},
    {Slot::Cameras, "draw", "cameras", SlotKind::Service, "virtual cameras place the main camera"},
    {Slot::CanvasLayout, "draw", "canvas-layout", SlotKind::Service, "canvases are laid out"},
    {Slot::Draw, "draw", "draw", SlotKind::Service, "the scene and overlays are drawn"},
    {Slot::EndOfFrame, "end-of-frame", "end-of-frame", SlotKind::Service,
     "services finishing the frame"},
    {Slot::Destruction, "end-of-frame", "destruction", SlotKind::Runtime, "deferred destruction"},
    {Slot::SceneLoads, "end-of-frame", "scene-loads", SlotKind::Runtime, "a requested scene load"},
}};

constexpr bool scheduleInSlotOrder() {
    for (size_t i = 0; i < kSlotCount; ++i) {
        if (static_cast<size_t>(kFrameSchedule[i].slot) != i) return false;
    }
    return true;
}
static_assert(scheduleInSlotOrder(), "the schedule lists every slot once, in frame order");

inline const SlotInfo& slotInfo(Slot s) {
    return kFrameSchedule[static_cast<size_t>(s)];
}

}  // namespace engine
