#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "engine/assets/read_context.h"
#include "engine/core/runtime.h"

namespace engine {

class ObjectTemplate;
class SceneFile;

// A field that refers to another asset by path: loaded once, shared, read-only.
template <class T>
using AssetRef = std::shared_ptr<const T>;

// The asset database: files under one root folder, each read once and shared by everyone
// who refers to it. Paths are relative to the root, "/"-separated ("templates/hunter.json").
//
// Failures are reported as one log line naming the file, the JSON path and the reason, and
// give an empty pointer; the game goes on. A load made on behalf of a field (`referrer`)
// reports at the field instead, so the line says where the bad reference is.
class Assets : public System {
  public:
    explicit Assets(Runtime& runtime);
    ~Assets() override;

    Runtime& runtime() const { return *runtime_; }

    // --- Where the files are
    const std::filesystem::path& root() const { return root_; }
    // Also forgets everything loaded so far.
    void setRoot(std::filesystem::path root);
    // $PREFIX_ASSETS (the app's prefix) when set, else the nearest "assets" folder beside or above
    // the executable (the repository's, for build/ programs), else "assets" in the working folder.
    static std::filesystem::path defaultRoot();
    // The canonical form of an asset path: no ".", "..", doubled or trailing "/". Empty when
    // the path is absolute or climbs out of the root.
    static std::string normalizePath(std::string_view path);

    // --- Instances
    // Appended to the name of a template's instance root (see ObjectTemplate::instantiate);
    // empty by default, so instances are named exactly after their template.
    const std::string& instanceSuffix() const { return instanceSuffix_; }
    void setInstanceSuffix(std::string suffix) { instanceSuffix_ = std::move(suffix); }

    // --- Loading
    std::shared_ptr<const ObjectTemplate> loadTemplate(std::string_view path,
                                                       ReadContext* referrer = nullptr);
    std::shared_ptr<const SceneFile> loadScene(std::string_view path);
    // Templates, registered asset types with a loader of their own, and settings assets
    // (registered records, read from a JSON object of their fields).
    template <class T>
    std::shared_ptr<const T> load(std::string_view path, ReadContext* referrer = nullptr) {
        if constexpr (std::is_same_v<T, ObjectTemplate>) {
            return loadTemplate(path, referrer);
        } else {
            MakeFn make = nullptr;
            if constexpr (std::is_default_constructible_v<T>) {
                make = []() -> std::shared_ptr<void> { return std::make_shared<T>(); };
            }
            return std::static_pointer_cast<const T>(loadTyped(typeid(T), path, referrer, make));
        }
    }
    // A template made from text, not cached (tools, tests, the fuzzer). `name` labels errors
    // and names the template unless its root has a name.
    std::shared_ptr<const ObjectTemplate> templateFromText(std::string_view text,
                                                           std::string_view name);
    // Parsed contents of a file under the root, for loaders of other formats.
    std::optional<Json> readJson(std::string_view path, ReadContext* referrer = nullptr);
    // True while the template at this path is being read: a template that contains itself.
    bool isLoadingTemplate(std::string_view path) const;
    void clear();

  private:
    using MakeFn = std::shared_ptr<void> (*)();
    struct Entry {
        std::shared_ptr<const void> asset;
        bool loading = false;
        std::string failure;  // why the file could not be used; the asset is then empty
    };
    using Key = std::pair<std::string, std::type_index>;

    // The cached entry of an asset (fresh false), or a new entry with the parsed file to fill
    // it from (fresh true); no entry when the path or the file is bad (reported).
    struct Lookup {
        Entry* entry = nullptr;
        bool fresh = false;
        std::string path;  // canonical
        std::shared_ptr<const Json> document;
    };
    Lookup lookup(std::type_index type, std::string_view path, ReadContext* referrer);
    std::shared_ptr<const void> loadTyped(std::type_index type, std::string_view path,
                                          ReadContext* referrer, MakeFn make);
    static void report(const std::string& path, std::string_view reason, ReadContext* referrer);
    void fail(Entry& entry, const std::string& path, std::string reason, ReadContext* referrer);
    // The file's document, parsed once per text in this process.
    std::shared_ptr<const Json> readDocument(const std::string& canonical,
                                             std::string& failure) const;

    Runtime* runtime_;
    std::filesystem::path root_;
    std::string instanceSuffix_;
    std::map<Key, Entry> cache_;
};

}  // namespace engine
