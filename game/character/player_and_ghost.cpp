/*
 * Moves a ghost out of its kneeling body and back with paired position and scale tweens.
 * ShowMyGhost activates the ghost and hands it the steering after a delay; HideMyGhost shrinks it,
 * deactivates it and reports back.
 */
#include "game/character/player_and_ghost.h"

#include "engine/assets/registrar.h"
#include "engine/core/log.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"
#include "game/character/player_body.h"
#include "toolkit/core/common_tamsel.h"

namespace {
const auto kRegistration = engine::Registrar<PlayerAndGhost>("PlayerAndGhost")
                               .field("body", &PlayerAndGhost::body)
                               .field("ghost", &PlayerAndGhost::ghost);

constexpr float kStepOut = 0.7f;     // how far in front of the body the ghost comes out
constexpr float kMoveTime = 0.4f;    // the appearance and the return
constexpr float kSteerDelay = 0.5f;  // after the appearance, before the ghost is steered
}  // namespace

bool PlayerAndGhost::Check(const PlayerBody* _body, const PlayerBody* _ghost) const {
    // Compares identity and order: null arguments, or the same pair swapped, give false.
    return _body && _ghost && _body == body.get() && _ghost == ghost.get();
}

void PlayerAndGhost::ShowMyGhost() {
    PlayerBody* b = body.get();
    PlayerBody* g = ghost.get();
    if (!b || !g || b->CurrentState() != PlayerType::Kneel) return;
    engine::Log::info("show my ghost");

    engine::Transform& from = b->transform();
    const engine::Vec3 p = from.position();
    // With p at (0, 0, 0) and forward (0, 0, 1), the ghost ends at (0, 0, 0.7).
    const engine::Vec3 out = p + from.forward() * kStepOut;
    engine::Transform& t = g->transform();
    t.setPositionAndRotation(out, from.rotation());
    // Scale is zeroed before activation, or the ghost would appear at whatever size it had.
    t.setLocalScale(engine::Vec3(0));
    g->object().setActive(true);

    // It grows out of the body and steps forward.
    t.setPosition(p);
    engine::tweenPosition(t, out, kMoveTime);
    // A handle, because the ghost may be destroyed before the steering starts, 0.4 + 0.5 = 0.9 s
    // from now.
    engine::Handle<PlayerBody> steered(g);
    engine::tweenLocalScale(t, 1.0f, kMoveTime).onComplete([steered] {
        Tamsel::CommonTamsel::Invoke(kSteerDelay, [steered] {
            if (PlayerBody* ghostBody = steered.get()) ghostBody->MotorVisible(true);
        });
    });
}

// If either character is missing, it returns at once and callback is not run.
void PlayerAndGhost::HideMyGhost(std::function<void()> callback) {
    PlayerBody* b = body.get();
    PlayerBody* g = ghost.get();
    if (!b || !g) return;
    engine::Transform& t = g->transform();
    engine::Handle<engine::SceneObject> ghostObject(&g->object());
    engine::tweenLocalScale(t, 0.0f, kMoveTime).onComplete([ghostObject] {
        if (engine::SceneObject* o = ghostObject.get()) o->setActive(false);
    });
    // The body's position is read once, at the start, so the ghost does not follow a body that
    // moves meanwhile.
    engine::tweenPosition(t, b->transform().position(), kMoveTime)
        .onComplete([callback = std::move(callback)] {
            if (callback) callback();
        });
}
