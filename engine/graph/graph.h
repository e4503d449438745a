#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/graph/node.h"
#include "engine/graph/ports.h"

namespace engine::graph {

// A value a graph file gives to an unconnected input. Object references (by path in the
// scene) are resolved by the machine that runs the graph.
struct FileDefault {
    Value value;
    std::string reference;                                       // the whole value is this object
    std::vector<std::pair<size_t, std::string>> listReferences;  // list elements that are objects
    std::string jsonPath;                                        // where the file gives it
};

// A loaded graph: nodes, their ports, the connections and the file's defaults. Immutable
// once loaded and shared by the machines that run it.
class Graph {
  public:
    explicit Graph(std::string file) : file_(std::move(file)) {}

    const std::string& file() const { return file_; }
    size_t nodeCount() const { return nodes_.size(); }
    const Node& node(size_t i) const { return *nodes_[i]; }
    const Node* findNode(std::string_view id) const;
    const Port& port(int i) const { return ports_[static_cast<size_t>(i)]; }
    int portCount() const { return static_cast<int>(ports_.size()); }
    // A port of a node by name, or -1.
    int findPort(const Node& node, std::string_view name) const;

    // The control input a control output leads to, or -1.
    int target(ControlOutput out) const { return links_[static_cast<size_t>(out.port)]; }
    // The value output a value input reads, or -1.
    int source(ValueInput in) const { return links_[static_cast<size_t>(in.port)]; }
    const FileDefault* fileDefault(ValueInput in) const;
    const std::vector<const EventNode*>& eventNodes() const { return eventNodes_; }

    // "file: node 'id' (Type)", the start of every message about a node.
    std::string where(const Node& node) const;
    std::string where(int port) const;

  private:
    friend class GraphLoader;
    friend class NodeSetup;

    std::string file_;
    std::vector<std::unique_ptr<Node>> nodes_;
    std::vector<Port> ports_;
    std::vector<int> links_;  // per port: control output -> input, value input -> output
    std::unordered_map<int, FileDefault> defaults_;
    std::vector<const EventNode*> eventNodes_;
};

}  // namespace engine::graph
