/*
 * Builds a Graph from JSON in stages: nodes with their ports and defaults, then connections, then
 * the list of event nodes. Nodes come first because connections are stored as port indices, which
 * exist once define() has run. A fault is logged with its JSON path and the faulty part skipped,
 * while a null result is kept for unreadable files, text that does not parse and documents that
 * are not an object. The public functions feed each other, from file to text to document.
 */
#include "engine/graph/graph_loader.h"

#include <fstream>
#include <sstream>

#include "engine/assets/json_text.h"
#include "engine/core/log.h"
#include "engine/graph/default_json.h"
#include "engine/graph/load_errors.h"
#include "engine/graph/node_registry.h"
#include "engine/graph/node_setup.h"

namespace engine::graph {

using Json = nlohmann::json;

// Serves a single load. It keeps a reference to the document, which must outlive it, and fills the
// graph while it is still mutable; callers receive it as const.
class GraphLoader {
  public:
    GraphLoader(const Json& document, const std::string& file)
        : doc_(document), graph_(std::make_shared<Graph>(file)) {}

    std::shared_ptr<const Graph> load() {
        if (!doc_.is_object()) {
            error("", "a graph file holds one JSON object");
            return nullptr;
        }
        auto nodes = doc_.find("nodes");
        // A missing node list is reported, yet loading goes on and gives a graph without nodes.
        if (nodes == doc_.end() || !nodes->is_array()) {
            error("/nodes", "expected the list of nodes");
        } else {
            for (size_t i = 0; i < nodes->size(); ++i)
                loadNode((*nodes)[i], childPath("/nodes", i));
        }
        auto connections = doc_.find("connections");
        if (connections != doc_.end()) {
            if (!connections->is_array()) {
                error("/connections", "expected a list of connections");
            } else {
                for (size_t i = 0; i < connections->size(); ++i) {
                    connect((*connections)[i], childPath("/connections", i));
                }
            }
        }
        // Collected last, when nodes that failed to define themselves are already gone. The raw
        // pointers stay valid because the graph owns the nodes through unique_ptr.
        for (const auto& n : graph_->nodes_) {
            if (auto* e = dynamic_cast<const EventNode*>(n.get())) graph_->eventNodes_.push_back(e);
        }
        return graph_;
    }

  private:
    void error(const std::string& path, const std::string& reason) const {
        Log::error(loadErrorLine(graph_->file(), path, reason));
    }

    // The member, or null when it is absent.
    static const Json* member(const Json& j, const char* key) {
        auto it = j.find(key);
        return it == j.end() ? nullptr : &*it;
    }

    void loadNode(const Json& j, const std::string& path) {
        if (!j.is_object()) return error(path, "a node is a JSON object");
        const Json* id = member(j, "id");
        const Json* type = member(j, "type");
        if (!id || !id->is_string() || id->get<std::string>().empty()) {
            return error(childPath(path, "id"), "a node needs an id");
        }
        std::string idText = id->get<std::string>();
        // portOf() splits "node.port" at the first dot, so an id with a dot could not be
        // addressed.
        if (idText.find('.') != std::string::npos) {
            return error(childPath(path, "id"), "node ids cannot contain '.'");
        }
        // The first node with an id stays and the later one is dropped. An id whose node failed in
        // define() is free again.
        if (graph_->findNode(idText))
            return error(childPath(path, "id"), "a second node '" + idText + "'");
        if (!type || !type->is_string())
            return error(childPath(path, "type"), "a node needs a type");
        std::string typeText = type->get<std::string>();
        std::unique_ptr<Node> node = NodeRegistry::instance().create(typeText);
        if (!node) return error(childPath(path, "type"), "unknown node type '" + typeText + "'");

        node->id_ = idText;
        node->type_ = typeText;
        // The index must equal the node's position in nodes_, since ports refer to their node by
        // it.
        node->index_ = static_cast<int>(graph_->nodes_.size());
        Node& ref = *node;
        graph_->nodes_.push_back(std::move(node));

        // Declare its ports; a node that fails takes its ports back out with it.
        const size_t portsBefore = graph_->ports_.size();
        static const Json kNoSettings = Json::object();
        const Json* settings = member(j, "settings");
        if (settings && !settings->is_object()) {
            error(childPath(path, "settings"), "settings are a JSON object");
            // The node is still created, as if it had no settings.
            settings = nullptr;
        }
        NodeSetup setup(*graph_, ref, settings ? *settings : kNoSettings, path);
        ref.define(setup);
        // The failed node is the last one added, so cutting the arrays back to their earlier size
        // removes exactly its ports. ports_ and links_ run in parallel and must be cut together.
        // With 10 ports before and 3 declared, both return to 10.
        if (setup.failed()) {
            graph_->ports_.resize(portsBefore);
            graph_->links_.resize(portsBefore);
            graph_->nodes_.pop_back();
            return;
        }
        setup.reportUnknownSettings();
        // Defaults are looked up by port name, so they can be read only after define() has
        // declared the ports.
        if (const Json* defaults = member(j, "defaults"))
            readDefaults(ref, *defaults, childPath(path, "defaults"));
    }

    void readDefaults(const Node& node, const Json& defaults, const std::string& path) {
        if (!defaults.is_object()) return error(path, "defaults are a JSON object");
        for (auto it = defaults.begin(); it != defaults.end(); ++it) {
            std::string at = childPath(path, it.key());
            int port = graph_->findPort(node, it.key());
            // Control ports and outputs are refused here, because a default has meaning only for a
            // value that is read.
            if (port < 0 || graph_->port(port).kind != PortKind::ValueInput) {
                error(at, "'" + node.id() + "' has no value input '" + it.key() + "'");
                continue;
            }
            FileDefault d;
            d.jsonPath = at;
            std::string reason;
            // On failure d is discarded and nothing is stored, which leaves the port's declared
            // default in force.
            if (!readFileDefault(it.value(), graph_->port(port).type, d, reason)) {
                error(at, reason);
                continue;
            }
            graph_->defaults_[port] = std::move(d);
        }
    }

    // "node.port" to a port index, or -1 after reporting why not.
    int portOf(const Json* j, const std::string& path) const {
        if (!j || !j->is_string()) {
            error(path, "expected \"node.port\"");
            return -1;
        }
        const std::string& text = j->get_ref<const std::string&>();
        size_t dot = text.find('.');
        // Both sides of the dot must be non-empty, so ".enter" and "start." are refused. Further
        // dots belong to the port name: "a.b.c" means port "b.c" of node "a".
        if (dot == std::string::npos || dot == 0 || dot + 1 == text.size()) {
            error(path, "expected \"node.port\", got \"" + text + "\"");
            return -1;
        }
        std::string nodeId = text.substr(0, dot);
        std::string portName = text.substr(dot + 1);
        const Node* node = graph_->findNode(nodeId);
        if (!node) {
            error(path, "no node '" + nodeId + "'");
            return -1;
        }
        int port = graph_->findPort(*node, portName);
        if (port < 0)
            error(path,
                  "'" + nodeId + "' (" + node->typeName() + ") has no port '" + portName + "'");
        return port;
    }

    void connect(const Json& j, const std::string& path) {
        if (!j.is_object()) return error(path, "a connection is a JSON object");
        std::string fromPath = childPath(path, "from");
        std::string toPath = childPath(path, "to");
        int from = portOf(member(j, "from"), fromPath);
        int to = portOf(member(j, "to"), toPath);
        // Checked after both ends are resolved, so a connection with two bad ends gets both
        // reported.
        if (from < 0 || to < 0) return;
        const Port& out = graph_->port(from);
        const Port& in = graph_->port(to);

        if (out.kind == PortKind::ControlOutput && in.kind == PortKind::ControlInput) {
            // A control link is stored at the output, which limits an output to one target while
            // several outputs may lead to the same input. A negative entry means unconnected; the
            // first connection wins.
            int& link = graph_->links_[static_cast<size_t>(from)];
            if (link >= 0) return error(fromPath, "'" + out.name + "' already leads elsewhere");
            link = to;
        } else if (out.kind == PortKind::ValueOutput && in.kind == PortKind::ValueInput) {
            // A value link is stored at the input, the reverse of a control link, because values
            // are pulled by the reader. One output can therefore feed many inputs.
            int& link = graph_->links_[static_cast<size_t>(to)];
            if (link >= 0) return error(toPath, "'" + in.name + "' already reads another value");
            // Types are checked before the link is written, so a refused connection leaves the
            // input free for its default or a later connection.
            if (!convertible(out.type, in.type)) {
                return error(path, std::string("a ") + valueTypeName(out.type) + " cannot feed a " +
                                       valueTypeName(in.type) + " input");
            }
            link = from;
        } else {
            error(path, std::string("cannot connect a ") + portKindName(out.kind) + " to a " +
                            portKindName(in.kind));
        }
    }

    const Json& doc_;
    std::shared_ptr<Graph> graph_;
};

// The loader is a temporary that ends with this call, so the document need not live longer; the
// returned pointer keeps the graph alive.
std::shared_ptr<const Graph> buildGraph(const Json& document, const std::string& file) {
    return GraphLoader(document, file).load();
}

// The file name is used for messages alone, so text from any source can be parsed under a chosen
// name.
std::shared_ptr<const Graph> parseGraph(std::string_view text, const std::string& file) {
    std::string failure;
    std::optional<Json> document = parseJsonText(text, failure);
    if (!document) {
        Log::error(loadErrorLine(file, "", failure));
        return nullptr;
    }
    return buildGraph(*document, file);
}

std::shared_ptr<const Graph> loadGraphFile(const std::string& path) {
    // Binary mode hands the bytes to the parser without newline translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::error(path + ": cannot read the graph file");
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parseGraph(text.str(), path);
}

}  // namespace engine::graph
