#pragma once
#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"

namespace engine {

using Json = nlohmann::json;
class Assets;

// Something inside the file being read that a reference may name: an object (component -1)
// or one of its components, by their order of appearance in the file.
struct LocalTarget {
    int node = -1;
    int component = -1;
};

// Answers the references a file makes to its own objects ("#id" or "/path/to/child").
class LocalIndex {
  public:
    virtual ~LocalIndex() = default;
    // Empty, with the reason in `reason`, when nothing in the file answers to `ref`.
    virtual std::optional<LocalTarget> resolve(std::string_view ref, std::string& reason) const = 0;
};

// "file: /json/pointer: reason", the shape of every asset error line.
std::string assetErrorLine(std::string_view file, std::string_view jsonPath,
                           std::string_view reason);

// What a field reader knows while it turns JSON into values: the file, the JSON path of the
// value at hand, the asset database for references to other files and the file's own
// objects for local references. Errors go to the log as one line each.
class ReadContext {
  public:
    ReadContext(std::string file, Assets* assets, const LocalIndex* locals = nullptr);

    const std::string& file() const { return file_; }
    // JSON pointer of the value being read ("" at the top of the file).
    const std::string& path() const { return path_; }
    Assets* assets() const { return assets_; }
    const LocalIndex* locals() const { return locals_; }

    void error(std::string_view reason);
    int errorCount() const { return errors_; }

    // Reads a local reference; an unknown one is reported and yields nothing.
    std::optional<LocalTarget> resolveLocal(const Json& ref);

    // Steps into a member or an element for the lifetime of the scope.
    class Scope {
      public:
        Scope(ReadContext& ctx, std::string_view key);
        Scope(ReadContext& ctx, size_t index);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        ReadContext& ctx_;
        size_t length_;
    };

    // Jumps to an absolute JSON pointer for the lifetime of the scope.
    class At {
      public:
        At(ReadContext& ctx, std::string path);
        ~At();
        At(const At&) = delete;
        At& operator=(const At&) = delete;

      private:
        ReadContext& ctx_;
        std::string saved_;
    };

  private:
    std::string file_;
    std::string path_;
    Assets* assets_;
    const LocalIndex* locals_;
    int errors_ = 0;
};

// Hands prepared fields the objects and components of one instantiation, so that references
// inside a template point into the copy being made.
class Binder {
  public:
    using FailureSink = std::function<void(const std::string& path, std::string_view reason)>;

    Binder() = default;
    // The spans are borrowed for the binder's lifetime: objects by node, the index of each
    // node's first component, and the components of all nodes in file order.
    Binder(std::span<SceneObject* const> objects, std::span<const int> firstComponent,
           std::span<Component* const> components, FailureSink onFailure);

    SceneObject* object(int node) const;
    Component* component(LocalTarget t) const;

    // The object, its transform, or a component of type T: the named one when the
    // reference names a component, otherwise the first of that type on the object.
    template <class T>
    T* resolve(LocalTarget t, const std::string& path) const {
        SceneObject* o = object(t.node);
        if (!o) return nullptr;
        if constexpr (std::is_same_v<T, SceneObject>) {
            return o;
        } else if constexpr (std::is_same_v<T, Transform>) {
            return &o->transform();
        } else {
            T* found = t.component >= 0 ? dynamic_cast<T*>(component(t)) : o->getComponent<T>();
            if (!found) {
                fail(path, t.component >= 0 ? "the referenced component is not of the field's type"
                                            : "object \"" + o->name() +
                                                  "\" has no component of the field's type");
            }
            return found;
        }
    }

    void fail(const std::string& path, std::string_view reason) const;

  private:
    std::span<SceneObject* const> objects_;
    std::span<const int> firstComponent_;
    std::span<Component* const> components_;
    FailureSink onFailure_;
};

}  // namespace engine
