#pragma once
#include <functional>
#include <string>

#include "engine/graph/value.h"

namespace engine::graph {

class Flow;

// Ports are named by their index in the graph; nodes keep these small ids of their own ports.
struct ControlInput {
    int port = -1;
    explicit operator bool() const { return port >= 0; }
};
struct ControlOutput {
    int port = -1;
    explicit operator bool() const { return port >= 0; }
};
struct ValueInput {
    int port = -1;
    explicit operator bool() const { return port >= 0; }
};
struct ValueOutput {
    int port = -1;
    explicit operator bool() const { return port >= 0; }
};

enum class PortKind { ControlInput, ControlOutput, ValueInput, ValueOutput };
const char* portKindName(PortKind k);

// Runs when flow enters a control input; returns the output the flow goes on from (an
// empty one ends it).
using ControlHandler = std::function<ControlOutput(Flow&)>;
// Computes a value output on demand (data nodes).
using ValueGetter = std::function<Value(Flow&)>;

struct Port {
    std::string name;
    PortKind kind = PortKind::ControlInput;
    ValueType type = ValueType::None;
    int node = -1;
    Value declaredDefault;          // value inputs
    bool nothingMeansSelf = false;  // object inputs: unset is the machine's own object
    ControlHandler handler;         // control inputs
    ValueGetter getter;             // value outputs of data nodes
};

}  // namespace engine::graph
