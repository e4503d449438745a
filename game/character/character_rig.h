#pragma once
#include <memory>
#include <vector>

#include "engine/anim/puppet/puppet_settings.h"
#include "engine/assets/object_template.h"
#include "engine/core/component.h"
#include "engine/motor/character_motor_settings.h"
#include "engine/render/material.h"

// Grows a humanoid character under its object when created: a "Body" child with the
// skeleton, motor and capsule, movement controller, animator with the character controller,
// full-body IK, pose targets, bag and the PlayerBody; a navigation agent for hunters; and a
// "Puppet" child with the ragdoll beside it. The skeleton and the puppet are made by code
// (the rig builder), so the whole character is grown here rather than listed bone by bone;
// the character templates set the variant on it.
class CharacterRig : public engine::Component {
  public:
    // Layers of the character's parts: the motor's capsule does not meet its own limbs.
    // Computer-driven characters and the player's (body and ghost) have layers of their own,
    // so that triggers such as the finish can tell them apart.
    static constexpr int kCharacterLayer = 8;
    static constexpr int kLimbLayer = 9;
    // A catcher's hip trigger: it looks for a dead body's limbs or hip trigger only, so it
    // meets nothing else (not the floor and walls it would otherwise pair with all along).
    static constexpr int kHipTriggerLayer = 10;
    static constexpr int kPlayerLayer = 12;

    bool NPC = false;
    bool isGhost = false;
    float speedNormal = 2.7f;
    // The jump's take-off speeds, up and forward with the stick: the editor's values for the
    // movement controller (negative leaves its own default).
    float jumpUpSpeed = -1;
    float jumpForwardSpeed = -1;
    // A computer-driven character without a navigation agent stands its ground: it never
    // hunts, so it can be walked up to and bashed.
    bool agent = true;
    // When set, the head turns to this until a new player is announced, then to the
    // player's head.
    engine::Handle<engine::Transform> lookAt;
    std::string tag = "Character";
    // The animator controller asset.
    std::string controller = "anim/character.controller.json";
    // How the skeleton is drawn while alive and once dead.
    std::vector<engine::MaterialRef> liveShader;
    std::vector<engine::MaterialRef> deathShader;
    // The motor's capsule and ground rules; the templates size it per kind (a hunter as thin
    // as its agent, a ghost thinner still so it steps out of its kneeling body untouched).
    engine::CharacterMotorSettings motorSettings = DefaultMotor();
    engine::PuppetSettings puppetSettings = engine::PuppetSettings::humanoid();
    // A ghost scares hunters with a touch of this trigger sphere (m, in the body's space).
    float scareRadius = 0.45f;
    engine::Vec3 scareCenter{0, 0.9f, 0};
    // Prefix of the state classes the body binds.
    std::string prefixName = "PlayerState";
    // Signs grown under the body (CharacterMarks): what kind of character this is.
    std::shared_ptr<const engine::ObjectTemplate> marks;

    void onCreate() override;

    // Makes the capsules ignore the limbs; the game does this once at start.
    static void SetUpLayers(engine::Runtime& rt);

  private:
    static engine::CharacterMotorSettings DefaultMotor();
    bool built_ = false;
};
