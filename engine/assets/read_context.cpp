/*
 * Tracks where in a file a reader stands, words errors with that position, and looks up reference
 * targets in one built copy. Scope and At edit the same path string and put it back when
 * destroyed, so they must end in reverse order of creation, as block locals do.
 */
#include "engine/assets/read_context.h"

#include "engine/core/log.h"

namespace engine {

namespace {
// JSON pointer escaping: "~" and "/" inside a key.
void appendEscaped(std::string& out, std::string_view key) {
    // One pass over the original characters keeps the escapes themselves from being escaped:
    // "a/b~c" becomes "a~1b~0c".
    for (char c : key) {
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
}
}  // namespace

std::string assetErrorLine(std::string_view file, std::string_view jsonPath,
                           std::string_view reason) {
    std::string line;
    // The two separators and the "/" for an empty path need at most 5 of the extra 6.
    line.reserve(file.size() + jsonPath.size() + reason.size() + 6);
    line.append(file).append(": ").append(jsonPath.empty() ? "/" : jsonPath).append(": ");
    line.append(reason);
    // Names in files may hold escaped control characters; one error stays one log line.
    for (char& c : line) {
        // Without the cast, bytes of UTF-8 text would be negative where char is signed, and would
        // turn into "?".
        if (static_cast<unsigned char>(c) < 0x20) c = '?';
    }
    return line;
}

ReadContext::ReadContext(std::string file, Assets* assets, const LocalIndex* locals)
    : file_(std::move(file)), assets_(assets), locals_(locals) {}

void ReadContext::error(std::string_view reason) {
    ++errors_;
    Log::error(assetErrorLine(file_, path_, reason));
}

std::optional<LocalTarget> ReadContext::resolveLocal(const Json& ref) {
    if (!ref.is_string()) {
        error("expected a reference (\"#id\" or \"/path/to/object\") or null");
        return std::nullopt;
    }
    if (!locals_) {
        error("references to objects are not allowed in this file");
        return std::nullopt;
    }
    std::string reason;
    auto target = locals_->resolve(ref.get_ref<const std::string&>(), reason);
    if (!target) error(reason);
    return target;
}

ReadContext::Scope::Scope(ReadContext& ctx, std::string_view key)
    : ctx_(ctx), length_(ctx.path_.size()) {
    ctx_.path_ += '/';
    appendEscaped(ctx_.path_, key);
}

ReadContext::Scope::Scope(ReadContext& ctx, size_t index) : ctx_(ctx), length_(ctx.path_.size()) {
    ctx_.path_ += '/';
    ctx_.path_ += std::to_string(index);
}

ReadContext::Scope::~Scope() {
    // Cutting to the saved length needs no knowledge of the escaping: the key "a/b" added five
    // characters, "/a~1b".
    ctx_.path_.resize(length_);
}

ReadContext::At::At(ReadContext& ctx, std::string path) : ctx_(ctx), saved_(std::move(ctx.path_)) {
    ctx_.path_ = std::move(path);
}

ReadContext::At::~At() {
    ctx_.path_ = std::move(saved_);
}

Binder::Binder(std::span<SceneObject* const> objects, std::span<const int> firstComponent,
               std::span<Component* const> components, FailureSink onFailure)
    : objects_(objects),
      firstComponent_(firstComponent),
      components_(components),
      onFailure_(std::move(onFailure)) {}

SceneObject* Binder::object(int node) const {
    if (node < 0 || node >= static_cast<int>(objects_.size())) return nullptr;
    return objects_[static_cast<size_t>(node)];
}

Component* Binder::component(LocalTarget t) const {
    // A negative component means the object itself, so there is no component to return.
    if (t.node < 0 || t.node >= static_cast<int>(firstComponent_.size()) || t.component < 0) {
        return nullptr;
    }
    // Nodes with 2, 0 and 3 components start at 0, 2 and 2, so component 1 of node 2 is entry 3.
    // Components that could not be made must keep a null slot, or later ones would shift.
    size_t index = static_cast<size_t>(firstComponent_[static_cast<size_t>(t.node)] + t.component);
    return index < components_.size() ? components_[index] : nullptr;
}

void Binder::fail(const std::string& path, std::string_view reason) const {
    // A default-constructed binder has no sink, and calling an empty std::function would throw.
    if (onFailure_) onFailure_(path, reason);
}

}  // namespace engine
