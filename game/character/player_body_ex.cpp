#include "game/character/player_body_ex.h"

#include "engine/anim/puppet/puppet.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "game/character/player_body.h"

bool PlayerBodyEx::IsPlayer(engine::Collider& collider, PlayerBody*& body) {
    body = collider.getComponent<PlayerBody>();
    if (body) return true;
    // A limb: the body sits beside the puppet, under the same parent.
    engine::Puppet* puppet = collider.object().getComponentInParent<engine::Puppet>();
    engine::Transform* parent = puppet ? puppet->transform().parent() : nullptr;
    if (parent) body = parent->object().getComponentInChildren<PlayerBody>();
    return body != nullptr;
}

bool PlayerBodyEx::IsPlayer(const engine::Collision& collision, PlayerBody*& body) {
    body = nullptr;
    return collision.collider && IsPlayer(*collision.collider, body);
}
