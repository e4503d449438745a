/*
 * Gives a node's define its two tools: declaring ports on the graph and reading settings. Port
 * methods fill in a Port and pass it to addPort, which appends it to the graph and returns its
 * index as the handle the node keeps. Setting reads go through find, which also remembers each key
 * asked for, so reportUnknownSettings can name the rest afterwards. A bad setting is only logged,
 * while fail marks the whole node as unusable.
 */
#include "engine/graph/node_setup.h"

#include "engine/core/log.h"
#include "engine/graph/graph.h"
#include "engine/graph/load_errors.h"

namespace engine::graph {

// Graph, node and settings are held by reference and must outlive this object.
NodeSetup::NodeSetup(Graph& graph, const Node& node, const nlohmann::json& settings,
                     std::string nodePath)
    : graph_(graph), node_(node), settings_(settings), nodePath_(std::move(nodePath)) {}

int NodeSetup::addPort(Port p) {
    p.node = node_.index();
    // Names are compared within one node and regardless of kind, so an input and an output of the
    // same node cannot share a name, while two nodes may both have "enter".
    if (graph_.findPort(node_, p.name) >= 0) {
        fail("declares the port '" + p.name + "' twice");
        return -1;
    }
    graph_.ports_.push_back(std::move(p));
    // links_ runs parallel to ports_, so each port needs its entry here; -1 stands for not linked
    // yet.
    graph_.links_.push_back(-1);
    // The index counts across the whole graph: the first port of a second node follows the last
    // port of the first.
    return graph_.portCount() - 1;
}

ControlInput NodeSetup::controlInput(std::string name, ControlHandler handler) {
    Port p;
    p.name = std::move(name);
    p.kind = PortKind::ControlInput;
    p.handler = std::move(handler);
    return {addPort(std::move(p))};
}

ControlOutput NodeSetup::controlOutput(std::string name) {
    Port p;
    p.name = std::move(name);
    p.kind = PortKind::ControlOutput;
    return {addPort(std::move(p))};
}

ValueInput NodeSetup::valueInput(std::string name, ValueType type, Value declaredDefault) {
    Port p;
    p.name = std::move(name);
    p.kind = PortKind::ValueInput;
    p.type = type;
    p.declaredDefault = std::move(declaredDefault);
    return {addPort(std::move(p))};
}

ValueInput NodeSetup::objectInputOrSelf(std::string name) {
    Port p;
    p.name = std::move(name);
    p.kind = PortKind::ValueInput;
    p.type = ValueType::Object;
    // Set in place of a declared default, since the machine's object is not known while the shared
    // graph loads.
    p.nothingMeansSelf = true;
    return {addPort(std::move(p))};
}

ValueOutput NodeSetup::valueOutput(std::string name, ValueType type, ValueGetter getter) {
    Port p;
    p.name = std::move(name);
    p.kind = PortKind::ValueOutput;
    p.type = type;
    p.getter = std::move(getter);
    return {addPort(std::move(p))};
}

const nlohmann::json* NodeSetup::find(std::string_view key) const {
    // Noted even when the key is absent or its value turns out bad, so an optional setting is
    // never reported as unknown.
    asked_.emplace(key);
    if (!settings_.is_object()) return nullptr;
    auto it = settings_.find(key);
    return it == settings_.end() ? nullptr : &*it;
}

bool NodeSetup::has(std::string_view key) const {
    return find(key) != nullptr;
}

void NodeSetup::read(std::string_view key, bool& out) {
    const nlohmann::json* v = find(key);
    if (!v) return;
    if (v->is_boolean()) {
        out = v->get<bool>();
    } else {
        error(key, "expected true or false");
    }
}

void NodeSetup::read(std::string_view key, int& out) {
    const nlohmann::json* v = find(key);
    if (!v) return;
    // Tests the JSON type, not the value: 2 is accepted and 2.0 is reported. The float overload
    // takes both.
    if (v->is_number_integer()) {
        out = v->get<int>();
    } else {
        error(key, "expected a whole number");
    }
}

void NodeSetup::read(std::string_view key, float& out) {
    const nlohmann::json* v = find(key);
    if (!v) return;
    if (v->is_number()) {
        out = v->get<float>();
    } else {
        error(key, "expected a number");
    }
}

void NodeSetup::read(std::string_view key, std::string& out) {
    const nlohmann::json* v = find(key);
    if (!v) return;
    if (v->is_string()) {
        out = v->get<std::string>();
    } else {
        error(key, "expected a string");
    }
}

void NodeSetup::read(std::string_view key, Ease& out) {
    const nlohmann::json* v = find(key);
    if (!v) return;
    if (!v->is_string()) {
        error(key, "expected the name of an ease");
    } else if (auto e = easeFromName(v->get<std::string>())) {
        out = *e;
    } else {
        error(key, "unknown ease '" + v->get<std::string>() + "'");
    }
}

void NodeSetup::error(std::string_view key, const std::string& reason) {
    Log::error(
        loadErrorLine(graph_.file(), childPath(childPath(nodePath_, "settings"), key), reason));
}

void NodeSetup::reportUnknownSettings() {
    if (!settings_.is_object()) return;
    // Meaningful only after define has run, because keys not asked for by then count as unknown.
    for (auto it = settings_.begin(); it != settings_.end(); ++it) {
        if (!asked_.contains(it.key()))
            error(it.key(), "'" + node_.typeName() + "' has no setting '" + it.key() + "'");
    }
}

void NodeSetup::fail(const std::string& reason) {
    // Only the first reason is logged; later calls just leave the flag set.
    if (!failed_)
        Log::error(loadErrorLine(graph_.file(), nodePath_, reason + "; the node is left out"));
    failed_ = true;
}

}  // namespace engine::graph
