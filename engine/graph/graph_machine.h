#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/graph/graph.h"
#include "engine/graph/subscription.h"

namespace engine::graph {

class Flow;

// Runs a graph on its object. While live, its event nodes listen (custom events sent to the
// object, global graph events, button clicks); when it starts, its start nodes fire. Wait
// nodes run as routines of the machine, so they stop with it.
//
// Graph files name scene objects by path (see resolveReference); a resolver hook lets the
// asset system answer references of its own first.
class GraphMachine : public Component {
  public:
    // Loaded when the machine is created, unless a graph was given already.
    std::string graphFile;

    void setGraph(std::shared_ptr<const Graph> graph);
    const std::shared_ptr<const Graph>& graph() const { return graph_; }

    void onCreate() override;
    void onEnable() override;
    void onStart() override;
    void onDisable() override;
    void onTriggerEnter(Collider& other) override;

    // Colliders entering a trigger on this object; trigger event nodes listen here.
    Event<Collider&> triggerEntered;

    // Starts a run at an event node's output; fill sets the event's values first.
    void runEvent(ControlOutput from, const std::function<void(Flow&)>& fill = {});

    // A file default with its object references looked up in this machine's scene.
    Value resolveDefault(const FileDefault& d);
    // "self" is this object; "./A/B" a path below it; "A/B" a root object named A (of this
    // object's scene, then of the objects kept across scene loads, inactive ones included)
    // and its child B. A name alone that is no root object finds any object of that name.
    SceneObject* resolveReference(std::string_view reference);

    using ObjectResolver =
        std::function<SceneObject*(SceneObject& self, std::string_view reference)>;
    // Tried before the path scheme; returning null falls back to it.
    static void setObjectResolver(ObjectResolver resolver);

  private:
    void startListening();
    void stopListening();

    std::shared_ptr<const Graph> graph_;
    bool live_ = false;  // enabled and not yet disabled
    std::vector<Subscription> listening_;
    std::unordered_map<std::string, Handle<SceneObject>> references_;
    std::unordered_set<std::string> reportedMissing_;
};

}  // namespace engine::graph
