#pragma once
#include <memory>
#include <string_view>
#include <unordered_map>

#include "engine/core/handle.h"
#include "engine/graph/graph.h"
#include "engine/graph/value_traits.h"

namespace engine::graph {

class GraphMachine;

// One run through a graph: from an event's trigger along the control connections, to the
// end of the chain. It carries the values nodes set along the way (an event's arguments, an
// operation's result), which later nodes of the same run read. Runs are synchronous; a wait
// node forks the run, and the fork, with the values so far, goes on in its routine.
class Flow {
  public:
    explicit Flow(GraphMachine& machine);

    // Null once the machine is gone: the run then stops.
    GraphMachine* machine() const;
    SceneObject* self() const;
    const Graph& graph() const { return *graph_; }

    // The value an input reads: its connection's value, else the file's default for it,
    // else the node type's own default.
    Value value(ValueInput in);
    // The same as a T; a value of another type is reported and reads as T's default.
    template <class T>
    T get(ValueInput in) {
        Value v = value(in);
        if (auto t = ValueTraitsOf<T>::from(v)) return *t;
        reportType(in, v, ValueTraitsOf<T>::type);
        return T{};
    }
    void set(ValueOutput out, Value v);

    // Runs the chain that starts at this output to its end.
    void run(ControlOutput out);
    // A copy of this run's values for a routine to go on with; it starts at the top, not
    // nested in this run.
    std::shared_ptr<Flow> fork() const;

    void error(const Node& node, std::string_view reason) const;

  private:
    Value inputValue(ValueInput in);
    void reportType(ValueInput in, const Value& v, ValueType expected) const;

    Handle<GraphMachine> machine_;
    std::shared_ptr<const Graph> graph_;
    std::unordered_map<int, Value> values_;
    int evaluating_ = 0;  // nested value reads
    int running_ = 0;     // nested runs
};

}  // namespace engine::graph
