#pragma once

namespace engine {

// Plain settings of a character motor, as a level or template file fills them (the record
// "CharacterMotorSettings"). The character's position is the bottom of its capsule.
struct CharacterMotorSettings {
    // Capsule
    float capsuleRadius = 0.5f;  // m
    float capsuleHeight = 2.0f;  // m, total, both caps included

    // Ground
    float maxStableSlopeAngle = 60;  // degrees
    // How far below the capsule ground still counts when the character is not snapped (m).
    float groundDetectionExtraDistance = 0;
    bool ledgeHandling = true;
    float maxStableDistanceFromLedge = 0.5f;  // m
    float maxStableDenivelationAngle = 180;   // degrees
    // Keep a character that stood on stable ground on it while the ground falls away by up to
    // maxStepHeight (walking down slopes and stairs).
    bool groundSnapping = true;

    // Steps
    bool stepHandling = true;
    float maxStepHeight = 0.5f;  // m

    // Solving
    int maxMovementIterations = 6;
    int maxDepenetrationIterations = 3;
    // Gap the capsule keeps from what it slides along (m).
    float skinWidth = 0.01f;

    // Interaction
    // Push dynamic bodies the capsule runs into, as if it had this mass.
    bool pushDynamicBodies = true;
    float mass = 70;  // kg
    // A kinematic body on the capsule: triggers and dynamic bodies see the character.
    bool kinematicBody = true;
    // Keep the velocity of a moving platform when leaving it.
    bool preserveBaseVelocityOnLeave = true;
};

}  // namespace engine
