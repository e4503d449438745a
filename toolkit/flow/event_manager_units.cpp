/*
 * Lets a graph raise EventManager's events through two node types, one for the bool and
 * argument-less events and one for those carrying a transform. For each, define reads the chosen
 * type and declares the ports; the trigger's lambda later raises the matching event and returns
 * the output to continue at. The registrars at the end make both types known by name.
 */
#include "toolkit/flow/event_manager_units.h"

#include "engine/graph/flow.h"
#include "engine/graph/node_registry.h"
#include "toolkit/flow/event_manager.h"

namespace Tamsel {

using engine::graph::ControlOutput;
using engine::graph::Flow;

void EventManagerBoolUnits::define(engine::graph::NodeSetup& setup) {
    setup.readEnum("type", type);
    // The lambda reaches myValue_ and outputTrigger_ through this when it runs, not when it is
    // declared. They are assigned further down, so define has to finish before the trigger fires.
    setup.controlInput("inputTrigger", [this](Flow& f) -> ControlOutput {
        switch (type) {
            case EventManagerBoolType::GameType:
                EventManager::GameType.raise(f.get<bool>(myValue_));
                break;
            case EventManagerBoolType::GameNext:
                // Takes no argument, so myValue is not read on this path; GameLevelUp is the same.
                EventManager::GameNext.raise();
                break;
            case EventManagerBoolType::GamePause:
                EventManager::GamePause.raise(f.get<bool>(myValue_));
                break;
            case EventManagerBoolType::GameLevelUp:
                EventManager::GameLevelUp.raise();
                break;
            case EventManagerBoolType::PlayerDeath:
                EventManager::PlayerDeath.raise(f.get<bool>(myValue_));
                break;
        }
        // Returned after the raise, so the event is raised before the graph goes on.
        return outputTrigger_;
    });
    // The name is the port's identity in the graph; the bool input is declared with the value
    // true.
    myValue_ = setup.valueInput("myValue", true);
    outputTrigger_ = setup.controlOutput("outputTrigger");
}

void EventManagerTransformUnits::define(engine::graph::NodeSetup& setup) {
    setup.readEnum("type", type);
    // Captures this, as in the bool node, so the node must outlive the stored lambda.
    setup.controlInput("inputTrigger", [this](Flow& f) -> ControlOutput {
        switch (type) {
            case EventManagerTransformType::EnemyDeath:
                EventManager::EnemyDeath.raise(f.get<engine::Transform*>(myValue_));
                break;
            case EventManagerTransformType::EnemyInfo:
                EventManager::EnemyInfo.raise(f.get<engine::Transform*>(myValue_));
                break;
            case EventManagerTransformType::PlayerInfo:
                EventManager::PlayerInfo.raise(f.get<engine::Transform*>(myValue_));
                break;
        }
        return outputTrigger_;
    });
    // Declared by type only, unlike the bool node's input, and read back as a Transform pointer.
    myValue_ = setup.valueInput("myValue", engine::graph::ValueType::Object);
    outputTrigger_ = setup.controlOutput("outputTrigger");
}

namespace {
// Namespace-scope objects, so registration happens during static initialisation without an
// explicit call.
const engine::graph::NodeRegistrar<EventManagerBoolUnits> kBool("EventManagerBoolUnits");
const engine::graph::NodeRegistrar<EventManagerTransformUnits> kTransform(
    "EventManagerTransformUnits");
}  // namespace

}  // namespace Tamsel
