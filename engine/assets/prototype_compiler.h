#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/prototype.h"
#include "engine/assets/read_context.h"

namespace engine {

class Assets;

// Turns the JSON of a template or scene file into a Prototype. Structure first (objects,
// ids, component types), then fields, so that a reference may name an object that comes
// later in the file. Whatever is bad is reported through the context and left out.
class PrototypeCompiler : public LocalIndex {
  public:
    // Errors are reported against `file`.
    PrototypeCompiler(Assets& assets, std::string file, Prototype& out);

    // A template file: the document is its root object. Returns the root's "name", or
    // `fallbackName` when it has none.
    std::string compileTemplate(const Json& document, const std::string& fallbackName);
    // A scene file: {"objects": [root objects...]}.
    void compileScene(const Json& document);

    std::optional<LocalTarget> resolve(std::string_view ref, std::string& reason) const override;

  private:
    struct PendingFields {
        int node;
        size_t component;
        std::string path;
        const Json* fields;
    };

    void addObject(const Json& j, int parent, int depth);
    void readObjectKeys(const Json& j, PrototypeNode& node, std::string& id);
    void readTransform(const Json& j, PrototypeNode& node);
    void addComponents(const Json& list, int node);
    void addId(const std::string& id, LocalTarget target);
    void prepareAllFields();

    Assets& assets_;
    ReadContext ctx_;
    Prototype& out_;
    bool templateFile_ = false;
    std::vector<std::vector<int>> children_;  // per node
    std::vector<int> roots_;
    std::unordered_map<std::string, LocalTarget> ids_;
    std::vector<PendingFields> pending_;
};

}  // namespace engine
