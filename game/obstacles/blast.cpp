/*
 * Plays the cue at the centre, then goes over the bodies found in the active scene, killing the
 * NPC ones within the radius and pushing their puppets outward.
 */
#include "game/obstacles/blast.h"

#include <vector>

#include "engine/anim/puppet/puppet.h"
#include "engine/assets/registrar.h"
#include "engine/core/runtime.h"
#include "engine/graph/operation_registry.h"
#include "game/character/player_body.h"
#include "game/fx/game_feel.h"

namespace {
const auto kRegistration = engine::Registrar<Blast>("Blast")
                               .field("centre", &Blast::centre)
                               .field("radius", &Blast::radius)
                               .field("push", &Blast::push)
                               .field("lift", &Blast::lift);
const engine::graph::OperationRegistrar kExplode("Blast.Explode", &Blast::Explode);
}  // namespace

void Blast::Explode() {
    const engine::Vec3 at = (centre ? centre->transform() : transform()).position();
    GameFeel::Play(GameCue::Blast, at);
    std::vector<PlayerBody*> bodies;
    runtime().activeScene().findAll(bodies);
    for (PlayerBody* body : bodies) {
        if (!body->NPC) continue;
        engine::Vec3 away = body->transform().position() - at;
        // Height is left out, so a body above or below is measured as if level with the blast.
        away.y = 0;
        const float distance = glm::length(away);
        if (distance >= radius) continue;
        // A body right at the centre has no direction to divide out; it goes along +z.
        const engine::Vec3 flat = distance > 1e-3f ? away / distance : engine::Vec3(0, 0, 1);
        // At push 9 and radius 3.5, a body 1.75 away gets 9 * (1 - 0.5) = 4.5.
        const float speed = push * (1 - distance / radius);
        if (body->CurrentState() != PlayerType::Dead) body->Death(false, false);
        if (engine::Puppet* puppet = body->puppet.get())
            puppet->addVelocity(glm::normalize(flat + engine::Vec3(0, lift, 0)) * speed);
    }
}
