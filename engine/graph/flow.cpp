#include "engine/graph/flow.h"

#include "engine/core/log.h"
#include "engine/graph/graph_machine.h"

namespace engine::graph {

namespace {
// Deeper than any graph is drawn: beyond it, values feed themselves or nodes call
// themselves, and going on would overflow the stack.
constexpr int kMaxNesting = 64;
// A chain this long without waiting is a loop in the graph.
constexpr int kMaxSteps = 100000;
}  // namespace

Flow::Flow(GraphMachine& machine) : machine_(&machine), graph_(machine.graph()) {}

GraphMachine* Flow::machine() const {
    return machine_.get();
}

SceneObject* Flow::self() const {
    GraphMachine* m = machine_.get();
    return m ? &m->object() : nullptr;
}

std::shared_ptr<Flow> Flow::fork() const {
    auto f = std::make_shared<Flow>(*this);
    f->evaluating_ = 0;
    f->running_ = 0;
    return f;
}

void Flow::error(const Node& node, std::string_view reason) const {
    Log::error(graph_->where(node) + ": " + std::string(reason));
}

void Flow::reportType(ValueInput in, const Value& v, ValueType expected) const {
    Log::error(graph_->where(in.port) + ": expected " + valueTypeName(expected) + ", got " +
               v.describe());
}

Value Flow::value(ValueInput in) {
    if (!in || !graph_) return {};
    // Self stands in only where nothing was said: a reference that finds nothing, or a
    // connection that gives nothing, stays nothing.
    if (graph_->port(in.port).nothingMeansSelf && graph_->source(in) < 0 &&
        !graph_->fileDefault(in)) {
        return self();
    }
    return inputValue(in);
}

Value Flow::inputValue(ValueInput in) {
    const Graph& g = *graph_;
    int source = g.source(in);
    if (source < 0) {
        GraphMachine* m = machine_.get();
        if (const FileDefault* d = g.fileDefault(in)) return m ? m->resolveDefault(*d) : d->value;
        return g.port(in.port).declaredDefault;
    }
    if (auto it = values_.find(source); it != values_.end()) return it->second;
    const Port& out = g.port(source);
    if (!out.getter) {
        Log::error(g.where(in.port) + ": '" + g.node(static_cast<size_t>(out.node)).id() + "." +
                   out.name + "' has no value in this run yet");
        return {};
    }
    if (evaluating_ >= kMaxNesting) {
        Log::error(g.where(in.port) + ": its value depends on itself");
        return {};
    }
    ++evaluating_;
    Value v = out.getter(*this);
    --evaluating_;
    return v;
}

void Flow::set(ValueOutput out, Value v) {
    if (out) values_[out.port] = std::move(v);
}

void Flow::run(ControlOutput out) {
    if (!graph_ || !out) return;
    if (running_ >= kMaxNesting) {
        Log::error(graph_->where(out.port) + ": runs nested too deep; the run stops");
        return;
    }
    ++running_;
    int steps = 0;
    while (out && machine_) {
        int input = graph_->target(out);
        if (input < 0) break;
        if (++steps > kMaxSteps) {
            Log::error(graph_->where(input) + ": the run went " + std::to_string(kMaxSteps) +
                       " steps without ending (a loop in the graph?); it stops");
            break;
        }
        const Port& p = graph_->port(input);
        out = p.handler ? p.handler(*this) : ControlOutput{};
    }
    --running_;
}

}  // namespace engine::graph
