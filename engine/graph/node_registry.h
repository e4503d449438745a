#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/graph/node.h"

namespace engine::graph {

// The node types graph files may use, by the name files write in "type". Types register
// from a static registrar beside their class:
//
//     static const engine::graph::NodeRegistrar<Branch> kBranch("Branch");
class NodeRegistry {
  public:
    using Factory = std::function<std::unique_ptr<Node>()>;

    static NodeRegistry& instance();
    // A second registration of a name is reported and ignored.
    void add(std::string name, Factory factory);
    std::unique_ptr<Node> create(std::string_view name) const;
    bool contains(std::string_view name) const { return factories_.find(name) != factories_.end(); }

  private:
    std::map<std::string, Factory, std::less<>> factories_;
};

template <class N>
struct NodeRegistrar {
    explicit NodeRegistrar(std::string name) {
        NodeRegistry::instance().add(std::move(name), [] { return std::make_unique<N>(); });
    }
};

}  // namespace engine::graph
