/*
 * Resolves a collider or collision to the character it belongs to, looking on the touched object
 * first and then around the puppet that its limb hangs from.
 */
#include "game/character/player_body_ex.h"

#include "engine/anim/puppet/puppet.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "game/character/player_body.h"

bool PlayerBodyEx::IsPlayer(engine::Collider& collider, PlayerBody*& body) {
    body = Of(collider.object());
    return body != nullptr;
}

PlayerBody* PlayerBodyEx::Of(engine::SceneObject& part) {
    if (auto* body = part.getComponent<PlayerBody>()) return body;
    // A limb: the body sits beside the puppet, under the same parent.
    engine::Puppet* puppet = part.getComponentInParent<engine::Puppet>();
    engine::Transform* parent = puppet ? puppet->transform().parent() : nullptr;
    return parent ? parent->object().getComponentInChildren<PlayerBody>() : nullptr;
}

bool PlayerBodyEx::IsPlayer(const engine::Collision& collision, PlayerBody*& body) {
    // Cleared first, because without a collider the other overload does not run and the caller
    // would keep a stale pointer.
    body = nullptr;
    return collision.collider && IsPlayer(*collision.collider, body);
}
