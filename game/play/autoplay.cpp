/*
 * Turns the solution's steps into one stick value per frame. stickFor looks at the current step:
 * if it is done, next() moves on and resets the step's clock; if it has run out of time, fail()
 * records why and the stick stays at zero from then on. Walk steps follow whichever character is
 * steered, while WaitState watches the player's own body.
 */
#include "game/play/autoplay.h"

#include <cstdio>

#include "engine/core/enum_info.h"
#include "game/character/player_body.h"
#include "game/movement/easy_character_controller.h"
#include "toolkit/movement/input_driving.h"

namespace play {

engine::Vec2 Autoplay::StickToward(engine::Vec2 d, float yawDegrees) {
    // The driver turns the stick (h, v) by the yaw into the world (x, z); turn back.
    engine::Vec3 local =
        glm::angleAxis(-yawDegrees * 0.017453292f, engine::kUp) * engine::Vec3(d.x, 0, d.y);
    return Tamsel::InputDriving::Normalize({local.x, local.z});
}

PlayerBody* Autoplay::steered(engine::Runtime&) {
    EasyCharacterController* driver = EasyCharacterController::Instance();
    PlayerBody* body = driver ? driver->playerBody.get() : nullptr;
    // A ghost is not remembered, so player() still gives the body it came from while the ghost is
    // steered.
    if (body && !body->isGhost) player_ = body;
    return body;
}

PlayerBody* Autoplay::player(engine::Runtime& rt) {
    steered(rt);
    return player_.get();
}

void Autoplay::fail(const std::string& why) {
    // Reads the current step, so it must be called before next() and while steps remain; the
    // number shown counts from 1.
    failure_ = "step " + std::to_string(step_ + 1) + " (" + solution_.steps[step_].describe() +
               "): " + why;
}

engine::Vec2 Autoplay::stickFor(engine::Runtime& rt, float dt) {
    // A finished step continues the loop, so the next one acts in the same frame; a step still
    // running returns.
    while (!finished() && !failed()) {
        const SolutionStep& s = solution_.steps[step_];
        switch (s.kind) {
            case SolutionStep::Kind::Wait:
                // Checked before dt is added: a wait of 0 s takes no frame, and one of 0.05 s at
                // 0.02 s a frame holds the stick for three.
                if (elapsed_ >= s.seconds) {
                    next();
                    continue;
                }
                elapsed_ += dt;
                return engine::Vec2(0);
            case SolutionStep::Kind::WaitState: {
                PlayerBody* body = player(rt);
                // Tested ahead of the timeout, so a state reached just as time runs out still
                // counts.
                if (body && engine::enumName(body->CurrentState()) == s.state) {
                    next();
                    continue;
                }
                if (elapsed_ >= s.timeout) {
                    std::string now =
                        body ? std::string(engine::enumName(body->CurrentState())) : "no player";
                    fail("still " + now + " after " + std::to_string(static_cast<int>(s.timeout)) +
                         " s");
                    return engine::Vec2(0);
                }
                elapsed_ += dt;
                return engine::Vec2(0);
            }
            case SolutionStep::Kind::Walk: {
                PlayerBody* body = steered(rt);
                if (!body) {
                    // Nobody is steered for a moment (a kneel, a rebirth): wait for one.
                    if (elapsed_ >= s.timeout) fail("no character to steer");
                    // Time without a character counts towards the same timeout as the walk itself.
                    elapsed_ += dt;
                    return engine::Vec2(0);
                }
                engine::Vec3 p = body->transform().position();
                engine::Vec2 d = s.point - engine::Vec2(p.x, p.z);
                // Arrival is judged on x and z alone; height does not matter.
                if (glm::length(d) <= s.within) {
                    next();
                    continue;
                }
                if (elapsed_ >= s.timeout) {
                    char where[64];
                    std::snprintf(where, sizeof where, "%.2f, %.2f", static_cast<double>(p.x),
                                  static_cast<double>(p.z));
                    fail("not there after " + std::to_string(static_cast<int>(s.timeout)) +
                         " s, at " + where);
                    return engine::Vec2(0);
                }
                elapsed_ += dt;
                return StickToward(d, Tamsel::InputDriving::MainCameraYaw(rt));
            }
        }
    }
    return engine::Vec2(0);
}

}  // namespace play
