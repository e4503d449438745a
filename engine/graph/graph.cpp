/*
 * Lookups over a loaded graph and the text that names its parts in messages. Ports of all nodes
 * share one array, so a port is identified by its index there and points back to its node by
 * index.
 */
#include "engine/graph/graph.h"

namespace engine::graph {

const char* portKindName(PortKind k) {
    switch (k) {
        case PortKind::ControlInput:
            return "control input";
        case PortKind::ControlOutput:
            return "control output";
        case PortKind::ValueInput:
            return "value input";
        case PortKind::ValueOutput:
            return "value output";
    }
    return "port";
}

const Node* Graph::findNode(std::string_view id) const {
    for (const auto& n : nodes_) {
        if (n->id() == id) return n.get();
    }
    return nullptr;
}

// Names are compared within one node, as different nodes may use the same port name. The result
// also indexes links_.
int Graph::findPort(const Node& node, std::string_view name) const {
    for (size_t i = 0; i < ports_.size(); ++i) {
        if (ports_[i].node == node.index() && ports_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// Null means the file says nothing about this input, which differs from an entry holding an empty
// value.
const FileDefault* Graph::fileDefault(ValueInput in) const {
    auto it = defaults_.find(in.port);
    return it == defaults_.end() ? nullptr : &it->second;
}

std::string Graph::where(const Node& node) const {
    return file_ + ": node '" + node.id() + "' (" + node.typeName() + ")";
}

std::string Graph::where(int port) const {
    const Port& p = ports_[static_cast<size_t>(port)];
    return where(*nodes_[static_cast<size_t>(p.node)]) + ", " + portKindName(p.kind) + " '" +
           p.name + "'";
}

}  // namespace engine::graph
