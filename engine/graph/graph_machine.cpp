/*
 * Ties a graph to the life of a component. Enabling asks each event node for a subscription;
 * disabling or replacing the graph drops them, while start nodes are fired separately from
 * onStart. The shown event nodes all end in runEvent, which builds a fresh Flow, lets the caller
 * fill in the event's values and runs it from the node's output. Object references are looked up
 * per machine and cached until the graph is replaced.
 */
#include "engine/graph/graph_machine.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/graph/flow.h"
#include "engine/graph/graph_loader.h"
#include "engine/graph/object_path.h"

namespace engine::graph {

namespace {
GraphMachine::ObjectResolver& resolverHook() {
    // Function-local, so the hook is constructed on first use; one hook serves all machines.
    static GraphMachine::ObjectResolver hook;
    return hook;
}
// Runs started from inside runs (custom events a graph sends itself, say). Past the limit
// the graph is calling itself without end.
int gEventDepth = 0;
constexpr int kMaxEventDepth = 64;
}  // namespace

void GraphMachine::setObjectResolver(ObjectResolver resolver) {
    resolverHook() = std::move(resolver);
}

void GraphMachine::setGraph(std::shared_ptr<const Graph> graph) {
    // Listening callbacks point at event nodes of the old graph, so they have to go before this
    // machine lets go of that graph.
    stopListening();
    graph_ = std::move(graph);
    references_.clear();
    reportedMissing_.clear();
    if (live_) startListening();
}

void GraphMachine::onCreate() {
    if (!graph_ && !graphFile.empty()) graph_ = loadGraphFile(graphFile);
}

void GraphMachine::onEnable() {
    live_ = true;
    startListening();
}

void GraphMachine::onDisable() {
    live_ = false;
    stopListening();
}

void GraphMachine::onTriggerEnter(Collider& other) {
    triggerEntered.raise(other);
}

void GraphMachine::onStart() {
    if (!graph_) return;
    // Copied: a start run may replace the graph.
    std::shared_ptr<const Graph> g = graph_;
    for (const EventNode* e : g->eventNodes()) {
        // A start run may disable the machine; the start nodes after it then stay silent.
        if (!live_) break;
        e->started(*this);
    }
}

void GraphMachine::startListening() {
    stopListening();
    if (!graph_) return;
    std::shared_ptr<const Graph> g = graph_;
    for (const EventNode* e : g->eventNodes()) {
        Subscription s = e->listen(*this);
        if (s.active()) listening_.push_back(std::move(s));
    }
}

void GraphMachine::stopListening() {
    // Moved to a local so the member is already empty while the old subscriptions end, which
    // happens when the function returns.
    std::vector<Subscription> old = std::move(listening_);
    listening_.clear();
}

void GraphMachine::runEvent(ControlOutput from, const std::function<void(Flow&)>& fill) {
    if (!graph_ || !from) return;
    // The depth is shared by all machines: 64 nested runs may be open at once, and a 65th finds
    // the counter at 64 and is dropped.
    if (gEventDepth >= kMaxEventDepth) {
        Log::error(graph_->where(from.port) + ": events raised inside their own runs " +
                   std::to_string(kMaxEventDepth) + " deep; this one is dropped");
        return;
    }
    ++gEventDepth;
    Flow flow(*this);
    if (fill) fill(flow);
    flow.run(from);
    --gEventDepth;
}

SceneObject* GraphMachine::resolveReference(std::string_view reference) {
    if (reference == "self") return &object();
    std::string key(reference);
    if (auto it = references_.find(key); it != references_.end()) {
        // A cached handle whose object is gone yields null, and the reference is then searched for
        // afresh.
        if (SceneObject* o = it->second.get()) return o;
    }
    SceneObject* found = nullptr;
    if (const ObjectResolver& hook = resolverHook()) found = hook(object(), reference);
    if (!found) found = findObjectByPath(object(), reference);
    if (found) {
        // Only hits are cached, so a missing object is searched for on each call but logged once
        // per graph.
        references_[key] = found;
    } else if (reportedMissing_.insert(key).second) {
        Log::error((graph_ ? graph_->file() : std::string("graph")) + ": no object '" + key +
                   "' in scene '" + object().scene().name() + "'");
    }
    return found;
}

Value GraphMachine::resolveDefault(const FileDefault& d) {
    if (!d.reference.empty()) return resolveReference(d.reference);
    if (d.listReferences.empty()) return d.value;
    // A copy, because the default belongs to a graph other machines share; only the entries named
    // in listReferences are replaced. The value must be a list covering those indexes.
    Value::List list = *d.value.list();
    for (const auto& [index, reference] : d.listReferences)
        list[index] = resolveReference(reference);
    return list;
}

}  // namespace engine::graph
