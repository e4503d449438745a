/*
 * Registers the node type under its class name during static initialisation.
 */
#include "toolkit/flow/event_manger_unit_bool.h"

#include "engine/graph/node_registry.h"

namespace Tamsel {
namespace {
const engine::graph::NodeRegistrar<EventMangerUnitBool> kRegistered("EventMangerUnitBool");
}  // namespace
}  // namespace Tamsel
