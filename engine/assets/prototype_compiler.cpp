/*
 * Walks a JSON document depth first and flattens it into the prototype's node list, where objects
 * refer to each other by index. On the way it records ids, root and child indexes, and pointers to
 * the component fields it has yet to read. Once the walk is over, those fields are prepared, with
 * this compiler answering the references in them through resolve. The document must stay alive and
 * unchanged until then.
 */
#include "engine/assets/prototype_compiler.h"

#include "engine/assets/assets.h"
#include "engine/assets/field_codec.h"
#include "engine/assets/object_template.h"

namespace engine {

namespace {
// Deeper than any real hierarchy; keeps hostile files from exhausting the stack.
constexpr int kMaxDepth = 128;
// Positions and scales past a hundred kilometres lose the precision physics needs (and
// squared, overflow a float); no level comes near.
constexpr double kMaxCoordinate = 1.0e5;
}  // namespace

// The context only stores the pointer to this compiler here, while the members resolve needs are
// not yet constructed.
PrototypeCompiler::PrototypeCompiler(Assets& assets, std::string file, Prototype& out)
    : assets_(assets), ctx_(std::move(file), &assets, this), out_(out) {}

std::string PrototypeCompiler::compileTemplate(const Json& document,
                                               const std::string& fallbackName) {
    templateFile_ = true;
    addObject(document, -1, 0);
    prepareAllFields();
    if (out_.nodes.empty()) return fallbackName;
    PrototypeNode& root = out_.nodes.front();
    // A nested root without a name takes the inner template's name, and the fallback goes unused.
    // Naming the root after the fields are prepared breaks no reference, because paths in a
    // template start below the root.
    if (!root.name) root.name = root.nested ? root.nested->name() : fallbackName;
    return *root.name;
}

void PrototypeCompiler::compileScene(const Json& document) {
    templateFile_ = false;
    for (auto& [key, value] : document.items()) {
        ReadContext::Scope scope(ctx_, key);
        if (key != "objects") {
            ctx_.error("unknown key \"" + key + "\" (a scene file has \"objects\")");
            continue;
        }
        if (!value.is_array()) {
            ctx_.error("expected a list of objects");
            continue;
        }
        for (size_t i = 0; i < value.size(); ++i) {
            ReadContext::Scope element(ctx_, i);
            addObject(value[i], -1, 0);
        }
    }
    prepareAllFields();
}

// A node is appended before its children, so a parent's index is smaller than theirs.
// Prototype::build depends on this when it looks up the parent's object. An object that is refused
// takes its whole subtree with it, but its siblings are still read.
void PrototypeCompiler::addObject(const Json& j, int parent, int depth) {
    if (!j.is_object()) {
        ctx_.error("expected an object");
        return;
    }
    // The root has depth 0, so an object at depth 128 is still taken and one at 129 is refused.
    if (depth > kMaxDepth) {
        ctx_.error("objects nested deeper than " + std::to_string(kMaxDepth) + " levels");
        return;
    }

    // An instance of another template: without it the node means nothing, so a bad one
    // leaves the node and its children out.
    PrototypeNode node;
    node.parent = parent;
    if (auto it = j.find("template"); it != j.end()) {
        ReadContext::Scope scope(ctx_, "template");
        std::string path;
        if (!codec_detail::readAssetPath(*it, path, ctx_)) return;
        if (path.empty()) {
            ctx_.error("expected the path of a template");
            return;
        }
        // This has to be asked before loading: if one template holds a second that holds the
        // first, loading would go round without end.
        if (assets_.isLoadingTemplate(path)) {
            ctx_.error("template \"" + path + "\" contains itself");
            return;
        }
        node.nested = assets_.loadTemplate(path, &ctx_);
        if (!node.nested) return;
    }

    std::string id;
    readObjectKeys(j, node, id);
    const int index = static_cast<int>(out_.nodes.size());
    out_.nodes.push_back(std::move(node));
    // Grows in step with the node list, so that a node's index also finds its children.
    children_.emplace_back();
    if (parent < 0) {
        roots_.push_back(index);
    } else {
        children_[static_cast<size_t>(parent)].push_back(index);
    }
    if (!id.empty()) {
        ReadContext::Scope scope(ctx_, "id");
        addId(id, {index, -1});
    }

    if (auto it = j.find("components"); it != j.end()) {
        ReadContext::Scope scope(ctx_, "components");
        // The index is passed on, not a reference to the node, because adding children can
        // reallocate the node list.
        addComponents(*it, index);
    }
    if (auto it = j.find("children"); it != j.end()) {
        ReadContext::Scope scope(ctx_, "children");
        if (!it->is_array()) {
            ctx_.error("expected a list of objects");
            return;
        }
        for (size_t i = 0; i < it->size(); ++i) {
            ReadContext::Scope element(ctx_, i);
            addObject((*it)[i], index, depth + 1);
        }
    }
}

// Values are read into locals and stored only on success. A bad one leaves its optional unset, and
// Prototype::build then leaves that property as the engine or the nested template set it.
void PrototypeCompiler::readObjectKeys(const Json& j, PrototypeNode& node, std::string& id) {
    for (auto& [key, value] : j.items()) {
        if (key == "components" || key == "children" || key == "template") continue;
        ReadContext::Scope scope(ctx_, key);
        if (key == "name") {
            std::string s;
            if (codec_detail::readString(value, s, ctx_)) node.name = std::move(s);
        } else if (key == "id") {
            // The callers take an empty id to mean that none was given, so an empty string in the
            // file is an error and not an id.
            if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
                ctx_.error("expected a non-empty id");
            } else {
                id = value.get<std::string>();
            }
        } else if (key == "tag") {
            std::string s;
            if (codec_detail::readString(value, s, ctx_)) node.tag = std::move(s);
        } else if (key == "layer") {
            int64_t layer = 0;
            if (codec_detail::readInteger(value, 0, 31, layer, ctx_)) {
                node.layer = static_cast<int>(layer);
            }
        } else if (key == "active") {
            bool b = true;
            if (codec_detail::readBool(value, b, ctx_)) node.active = b;
        } else if (key == "transform") {
            readTransform(value, node);
        } else {
            ctx_.error("unknown key \"" + key + "\"");
        }
    }
}

void PrototypeCompiler::readTransform(const Json& j, PrototypeNode& node) {
    if (!j.is_object()) {
        ctx_.error("expected an object with position, rotation and scale");
        return;
    }
    for (auto& [key, value] : j.items()) {
        ReadContext::Scope scope(ctx_, key);
        if (key == "position") {
            Vec3 v{0};
            // The bounds come first, and a position that fails either test stays unset as a whole;
            // no single axis is kept.
            if (codec_detail::numbersWithin(value, -kMaxCoordinate, kMaxCoordinate, ctx_) &&
                codec_detail::readVec3(value, v, ctx_))
                node.position = v;
        } else if (key == "rotation") {
            Quat q = identityQuat();
            if (codec_detail::readQuat(value, q, ctx_)) node.rotation = q;
        } else if (key == "scale") {
            Vec3 v{1};
            if (codec_detail::numbersWithin(value, -kMaxCoordinate, kMaxCoordinate, ctx_) &&
                codec_detail::readVec3(value, v, ctx_))
                node.scale = v;
        } else {
            ctx_.error("unknown key \"" + key + "\" (a transform has position, rotation, scale)");
        }
    }
}

void PrototypeCompiler::addComponents(const Json& list, int nodeIndex) {
    if (!list.is_array()) {
        ctx_.error("expected a list of components");
        return;
    }
    // A component without a usable type is skipped and takes no slot. If element 0 has an unknown
    // type, element 1 becomes component 0 of the node, while its errors still say "/components/1".
    for (size_t i = 0; i < list.size(); ++i) {
        ReadContext::Scope scope(ctx_, i);
        const Json& c = list[i];
        if (!c.is_object()) {
            ctx_.error("expected a component object with a \"type\"");
            continue;
        }
        const TypeInfo* type = nullptr;
        {
            ReadContext::Scope typeScope(ctx_, "type");
            auto it = c.find("type");
            if (it == c.end() || !it->is_string()) {
                ctx_.error("expected the component's type name");
                continue;
            }
            const std::string& name = it->get_ref<const std::string&>();
            type = TypeRegistry::instance().find(name);
            if (!type) {
                ctx_.error("unknown component type \"" + name + "\"");
                continue;
            }
            if (!type->isComponent()) {
                ctx_.error("\"" + name + "\" is not a component type");
                continue;
            }
        }

        PrototypeComponent component;
        component.type = type;
        std::string id;
        const Json* fields = nullptr;
        for (auto& [key, value] : c.items()) {
            if (key == "type") continue;
            ReadContext::Scope keyScope(ctx_, key);
            if (key == "fields") {
                // Points into the document, not at a copy; the fields are read only after the
                // walk.
                fields = &value;
            } else if (key == "id") {
                if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
                    ctx_.error("expected a non-empty id");
                } else {
                    id = value.get<std::string>();
                }
            } else if (key == "enabled") {
                bool b = true;
                if (codec_detail::readBool(value, b, ctx_)) component.enabled = b;
            } else {
                ctx_.error("unknown key \"" + key +
                           "\" (a component has type, id, enabled, fields)");
            }
        }

        auto& components = out_.nodes[static_cast<size_t>(nodeIndex)].components;
        components.push_back(std::move(component));
        const size_t index = components.size() - 1;
        if (!id.empty()) {
            ReadContext::Scope idScope(ctx_, "id");
            addId(id, {nodeIndex, static_cast<int>(index)});
        }
        // The scopes that make up the path will be gone when the fields are read, so the full path
        // is saved, such as "/objects/0/components/2/fields".
        if (fields) pending_.push_back({nodeIndex, index, ctx_.path() + "/fields", fields});
    }
}

// Objects and components share one map, so an object and a component cannot have the same id. On a
// duplicate, emplace leaves the existing entry untouched.
void PrototypeCompiler::addId(const std::string& id, LocalTarget target) {
    if (!ids_.emplace(id, target).second) {
        ctx_.error("id \"" + id + "\" is used twice in this file; the first one stays");
    }
}

void PrototypeCompiler::prepareAllFields() {
    // Node and component are held as indexes because both vectors may have been reallocated since
    // the entry was made. Preparing fields can call back into resolve, which needs the ids,
    // children and names of the whole file.
    for (const PendingFields& p : pending_) {
        ReadContext::At at(ctx_, p.path);
        PrototypeComponent& component =
            out_.nodes[static_cast<size_t>(p.node)].components[p.component];
        component.fields = prepareFields(*component.type, *p.fields, ctx_);
    }
    pending_.clear();
}

std::optional<LocalTarget> PrototypeCompiler::resolve(std::string_view ref,
                                                      std::string& reason) const {
    if (!ref.empty() && ref.front() == '#') {
        // Everything after the "#" is the id, slashes included: "#a/b" looks up "a/b" and walks no
        // path.
        auto it = ids_.find(std::string(ref.substr(1)));
        if (it != ids_.end()) return it->second;
        reason = "nothing in this file has the id \"" + std::string(ref.substr(1)) + "\"";
        return std::nullopt;
    }
    if (ref.empty() || ref.front() != '/') {
        reason = "a reference is \"#id\" or \"/path/to/object\", not \"" + std::string(ref) + "\"";
        return std::nullopt;
    }

    // A path walks names from the top of the file: a template's root, or a scene's roots.
    int current = templateFile_ && !roots_.empty() ? roots_.front() : -1;
    size_t pos = 1;
    // With "/Turret/Barrel" the first segment spans 1 to 7 and the second 8 to 14; pos then
    // becomes 15, past the size of 14, and the loop ends. In a template "Turret" is a child of the
    // root, in a scene it is a root. Empty segments are skipped, so a plain "/" names a template's
    // root but no object in a scene.
    while (pos <= ref.size()) {
        size_t end = ref.find('/', pos);
        if (end == std::string_view::npos) end = ref.size();
        std::string_view segment = ref.substr(pos, end - pos);
        pos = end + 1;
        if (segment.empty()) continue;
        const std::vector<int>& candidates =
            current < 0 ? roots_ : children_[static_cast<size_t>(current)];
        int next = -1;
        // The first of several siblings with the same name wins. An unnamed object answers to
        // "Object" or to its nested template's name. Objects inside a nested template are not in
        // these lists, so a path cannot reach them.
        for (int c : candidates) {
            if (out_.nodes[static_cast<size_t>(c)].displayName() == segment) {
                next = c;
                break;
            }
        }
        if (next < 0) {
            reason = "no object at ";
            reason.append(ref);
            return std::nullopt;
        }
        current = next;
    }
    if (current < 0) {
        reason = "the path names no object: ";
        reason.append(ref);
        return std::nullopt;
    }
    return LocalTarget{current, -1};
}

}  // namespace engine
