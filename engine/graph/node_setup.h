#pragma once
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/enum_info.h"
#include "engine/graph/ports.h"
#include "engine/graph/value_traits.h"
#include "engine/tween/ease.h"

namespace engine::graph {

class Graph;
class Node;

// What a node type gets while its graph loads: its settings from the file, to read, and
// the graph, to declare its ports on. Bad settings are reported with the file and JSON path
// and keep the node's default; fail() drops the node.
class NodeSetup {
  public:
    // nodePath: the node's JSON pointer in the file; its settings are at nodePath/settings.
    NodeSetup(Graph& graph, const Node& node, const nlohmann::json& settings, std::string nodePath);

    ControlInput controlInput(std::string name, ControlHandler handler);
    ControlOutput controlOutput(std::string name);
    ValueInput valueInput(std::string name, ValueType type, Value declaredDefault = {});
    template <class T>
    ValueInput valueInput(std::string name, T declaredDefault) {
        return valueInput(std::move(name), ValueTraitsOf<T>::type,
                          ValueTraitsOf<T>::to(std::move(declaredDefault)));
    }
    // An object input that means the machine's own object while nothing else is given.
    ValueInput objectInputOrSelf(std::string name);
    ValueOutput valueOutput(std::string name, ValueType type, ValueGetter getter = {});

    // Settings: each leaves `out` alone when the key is absent or its value is bad.
    bool has(std::string_view key) const;
    void read(std::string_view key, bool& out);
    void read(std::string_view key, int& out);
    void read(std::string_view key, float& out);
    void read(std::string_view key, std::string& out);
    void read(std::string_view key, Ease& out);
    // An enum by its value's name or by number; numbers outside the enum are kept as they are.
    template <class E>
    void readEnum(std::string_view key, E& out) {
        const nlohmann::json* v = find(key);
        if (!v) return;
        if (v->is_number_integer()) {
            out = static_cast<E>(v->get<int>());
        } else if (v->is_string()) {
            if (auto e = enumFromName<E>(v->get<std::string>())) {
                out = *e;
            } else {
                error(key, "unknown " + std::string(EnumInfo<E>::fullName) + " '" +
                               v->get<std::string>() + "'");
            }
        } else {
            error(key, "expected a name or a number");
        }
    }

    void error(std::string_view key, const std::string& reason);
    // The node cannot work: it is left out of the graph.
    void fail(const std::string& reason);
    bool failed() const { return failed_; }
    // Reports settings the node type never asked for (misspelt keys, mostly).
    void reportUnknownSettings();

  private:
    const nlohmann::json* find(std::string_view key) const;
    int addPort(Port p);

    Graph& graph_;
    const Node& node_;
    const nlohmann::json& settings_;
    std::string nodePath_;
    bool failed_ = false;
    mutable std::set<std::string, std::less<>> asked_;
};

}  // namespace engine::graph
