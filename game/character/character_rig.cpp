/*
 * Grows a complete character from the settings on one component. onCreate makes the child objects
 * and the skeleton, adds the components in one batch, copies its own fields into the PlayerBody
 * and then calls PlayerBody::GetProperty, which finds those components and wires them together. A
 * new part therefore has to be added before that call if the body is to refer to it. At the end
 * the body is handed to a PlayerAndGhost on the parent object, if there is one. SetUpLayers stands
 * apart and decides which of the parts' layers collide.
 */
#include "game/character/character_rig.h"

#include "engine/anim/animator.h"
#include "engine/anim/ik/full_body_ik.h"
#include "engine/anim/ik/look_at_ik.h"
#include "engine/anim/puppet/puppet.h"
#include "engine/anim/rig/humanoid.h"
#include "engine/assets/assets.h"
#include "engine/assets/object_template.h"
#include "engine/assets/registrar.h"
#include "engine/core/runtime.h"
#include "engine/motor/character_motor.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/limb_renderer.h"
#include "game/character/body_mesh.h"
#include "game/character/player_and_ghost.h"
#include "game/character/player_bag.h"
#include "game/character/player_body.h"
#include "game/character/player_pose.h"
#include "game/movement/easy_character_move.h"
#include "game/obstacles/look_at_to.h"

namespace {

// The jump speeds admit -1 because onCreate takes a negative value as unset.
const auto kRegistration =
    engine::Registrar<CharacterRig>("CharacterRig")
        .field("NPC", &CharacterRig::NPC)
        .field("isGhost", &CharacterRig::isGhost)
        .field("speedNormal", &CharacterRig::speedNormal)
        .range(0, PlayerBody::kMaxSpeed)
        .field("jumpUpSpeed", &CharacterRig::jumpUpSpeed)
        .range(-1, PlayerBody::kMaxSpeed)
        .field("jumpForwardSpeed", &CharacterRig::jumpForwardSpeed)
        .range(-1, PlayerBody::kMaxSpeed)
        .field("agent", &CharacterRig::agent)
        .field("lookAt", &CharacterRig::lookAt)
        .field("tag", &CharacterRig::tag)
        .field("controller", &CharacterRig::controller)
        .field("liveShader", &CharacterRig::liveShader, BodyMesh::ReadMaterials)
        .field("deathShader", &CharacterRig::deathShader, BodyMesh::ReadMaterials)
        .field("motorSettings", &CharacterRig::motorSettings)
        .field("puppetSettings", &CharacterRig::puppetSettings)
        .field("scareRadius", &CharacterRig::scareRadius)
        .field("scareCenter", &CharacterRig::scareCenter)
        .field("prefixName", &CharacterRig::prefixName)

        .field("marks", &CharacterRig::marks);

// Two hand targets under the pose object.
PlayerPose::HandTargets HandTargets(engine::Runtime& rt, engine::Transform& under, const char* name,
                                    const engine::Vec3& left, const engine::Vec3& right) {
    // The side is added to the name, so "Drag" yields "DragLeft" and "DragRight". Positions are
    // local, so the targets travel with the pose object.
    engine::SceneObject* l = rt.createObject(std::string(name) + "Left", &under);
    l->transform().setLocalPosition(left);
    engine::SceneObject* r = rt.createObject(std::string(name) + "Right", &under);
    r->transform().setLocalPosition(right);
    return {&l->transform(), &r->transform()};
}

}  // namespace

// Replaces the capsule's size and keeps the engine's other settings. It is the initial value of
// motorSettings, so a template that sets none gets a capsule 1.8 high with a radius of 0.25.
engine::CharacterMotorSettings CharacterRig::DefaultMotor() {
    engine::CharacterMotorSettings s;
    s.capsuleRadius = 0.25f;
    s.capsuleHeight = 1.8f;
    return s;
}

void CharacterRig::SetUpLayers(engine::Runtime& rt) {
    rt.system<engine::PhysicsWorld>().ignoreLayerCollision(kCharacterLayer, kLimbLayer);
    rt.system<engine::PhysicsWorld>().ignoreLayerCollision(kPlayerLayer, kLimbLayer);
    for (int layer = 0; layer < engine::kLayerCount; ++layer) {
        // Layers 9 and 10 are skipped, which leaves the trigger able to meet limbs and other hip
        // triggers; layers 8 and 12, for instance, are cut off from it.
        if (layer != kLimbLayer && layer != kHipTriggerLayer)
            rt.system<engine::PhysicsWorld>().ignoreLayerCollision(kHipTriggerLayer, layer);
    }
}

void CharacterRig::onCreate() {
    // A second call would otherwise grow another body and puppet beside the first.
    if (built_) return;
    built_ = true;
    engine::Runtime& rt = runtime();
    engine::SceneObject& root = object();

    engine::SceneObject* bodyObject = rt.createObject("Body", &root.transform());
    // The choice rests on NPC alone, so a ghost shares the player's layer.
    bodyObject->setLayer(NPC ? kCharacterLayer : kPlayerLayer);
    bodyObject->setTag(tag);
    engine::buildHumanoidSkeleton(rt, bodyObject->transform());
    engine::SceneObject* poseObject = rt.createObject("Pose", &bodyObject->transform());
    engine::SceneObject* bagObject = rt.createObject("Bag", &bodyObject->transform());
    bagObject->transform().setLocalPosition({0, 1.2f, -0.3f});
    engine::SceneObject* puppetObject = rt.createObject("Puppet", &root.transform());
    puppetObject->setLayer(kLimbLayer);

    PlayerBody* body = nullptr;
    {
        // Every part is created together once all exist, as a template's parts are.
        engine::Runtime::CreationBatch batch(rt);
        auto* motor = bodyObject->addComponent<engine::CharacterMotor>(motorSettings);
        auto* move = bodyObject->addComponent<EasyCharacterMove>();
        move->Motor = motor;
        // Zero is a real setting here: 0 is written to the controller, while -1 leaves its value
        // alone.
        if (jumpUpSpeed >= 0) move->JumpUpSpeed = jumpUpSpeed;
        if (jumpForwardSpeed >= 0) move->JumpScalableForwardSpeed = jumpForwardSpeed;
        auto* animator = bodyObject->addComponent<engine::Animator>();
        animator->controllerPath = (rt.system<engine::Assets>().root() / controller).string();
        bodyObject->addComponent<engine::FullBodyIk>();
        if (NPC) {
            // The agent stays off until PlayerBody::onStart turns it on.
            if (agent) bodyObject->addComponent<engine::NavAgent>()->setEnabled(false);
            motor->setEnabled(false);
            move->setEnabled(false);
        }
        auto* pose = poseObject->addComponent<PlayerPose>();
        engine::Transform& poseRoot = poseObject->transform();
        pose->alive = HandTargets(rt, poseRoot, "Alive", {-0.3f, 1, 0.2f}, {0.3f, 1, 0.2f});
        pose->drag = HandTargets(rt, poseRoot, "Drag", {-0.2f, 0.9f, -0.3f}, {0.2f, 0.9f, -0.3f});
        pose->holdUp = HandTargets(rt, poseRoot, "HoldUp", {-0.15f, 2, 0}, {0.15f, 2, 0});
        pose->ghost = HandTargets(rt, poseRoot, "Ghost", {-0.4f, 1.3f, 0.4f}, {0.4f, 1.3f, 0.4f});
        bagObject->addComponent<PlayerBag>();
        if (engine::Transform* target = lookAt.get()) {
            auto* look = bodyObject->addComponent<engine::LookAtIk>();
            look->solver.setTarget(target);
            bodyObject->addComponent<LookAtTo>()->ik = look;
        }
        if (isGhost) {
            // The ghost's motor waits until the ghost is steered: while it grows out of the
            // body it must not touch that body, which would take it straight back.
            motor->setEnabled(false);
            // PlayerBody::MotorVisible turns both on again once the ghost has stepped out.
            move->setEnabled(false);
            // What a ghost scares hunters with: a touch, not a push.
            auto* touch =
                bodyObject->addComponent<engine::SphereCollider>(scareRadius, scareCenter);
            touch->setTrigger(true);
        }
        bodyObject->addComponent<engine::LimbRenderer>()->materials = liveShader;
        body = bodyObject->addComponent<PlayerBody>();
        // GetProperty reads isGhost, NPC and speedNormal, so these copies must be made before it
        // is called.
        body->liveShader = liveShader;
        body->deathShader = deathShader;
        body->NPC = NPC;
        body->isGhost = isGhost;
        body->speedNormal = speedNormal;
        body->prefixName = prefixName;
        // The settings have to be in place by now because GetProperty goes on to build the
        // ragdoll.
        puppetObject->addComponent<engine::Puppet>()->settings = puppetSettings;
    }
    // It looks for the pose and the bag below the body and for the puppet below the parent, so it
    // has to follow the block that adds them.
    body->GetProperty();
    // The capsule is switched with the motor, which is off for a hunter, so it is turned on
    // separately to let others touch the hunter.
    if (NPC && body->myCollider) body->myCollider->setEnabled(true);
    if (marks) marks->instantiate(rt, &bodyObject->transform());

    // A pair wrapper above learns which of its two characters this one is; a ghost waits
    // inactive until its body kneels.
    if (engine::Transform* parent = root.transform().parent()) {
        if (auto* pair = parent->object().getComponent<PlayerAndGhost>()) {
            (isGhost ? pair->ghost : pair->body) = body;
        }
    }
    // The body object alone goes inactive; the puppet object beside it is not switched.
    // ShowMyGhost activates the body object again.
    if (isGhost) bodyObject->setActive(false);
}
