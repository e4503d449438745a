/*
 * Finds, reads and caches asset files under one root folder. A request passes through lookup,
 * which normalizes the path, answers from cache_ when that path and type were asked for before,
 * and otherwise parses the file and returns a fresh entry. The load functions then build the
 * asset; templates, scenes and settings objects go into the entry before their contents are read,
 * with loading set meanwhile. A failed load leaves its reason in the entry for later requests.
 * readJson and templateFromText do not store their results in the cache.
 */
#include "engine/assets/assets.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/assets/json_text.h"
#include "engine/assets/object_template.h"
#include "engine/assets/parsed_documents.h"
#include "engine/assets/prototype_compiler.h"
#include "engine/assets/scene_file.h"
#include "engine/assets/type_registry.h"
#include "engine/core/app_identity.h"
#include "engine/core/log.h"

namespace engine {

namespace {
// The file name without folder and extension: "props/barrel.json" gives "barrel".
std::string stemOf(const std::string& path) {
    return std::filesystem::path(path).stem().string();
}
}  // namespace

Assets::Assets(Runtime& runtime) : runtime_(&runtime), root_(defaultRoot()) {}

Assets::~Assets() = default;

void Assets::setRoot(std::filesystem::path root) {
    root_ = std::move(root);
    // Cache keys are paths relative to the root, so entries from the old root would answer for
    // different files. Assets already handed out live on through their shared pointers.
    clear();
}

void Assets::clear() {
    cache_.clear();
}

std::filesystem::path Assets::defaultRoot() {
    if (const char* env = appEnvironment("ASSETS")) return env;
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        std::filesystem::path dir = exe.parent_path();
        // Looks in the executable's own folder and up to three folders above it: for
        // /a/b/c/d/e/app these are /a/b/c/d/e, /a/b/c/d, /a/b/c and /a/b.
        for (int up = 0; up < 4 && !dir.empty(); ++up) {
            if (std::filesystem::is_directory(dir / "assets", ec)) return dir / "assets";
            // The parent of the file system's root is the root itself, so the climb ends here.
            if (dir == dir.parent_path()) break;
            dir = dir.parent_path();
        }
    }
    // Relative, so it is found from the working directory.
    return "assets";
}

// Works on the text alone: "a/./b//../c.json" becomes "a/c.json", so different spellings share one
// cache entry. The result is empty for an absolute path, one with a NUL, one that climbs above the
// root such as "../x", and one that names the root itself such as "a/..". Callers take empty as a
// refusal.
std::string Assets::normalizePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\0') != std::string_view::npos) {
        return {};
    }
    std::vector<std::string_view> segments;
    size_t pos = 0;
    // The bound includes path.size() for the empty piece after a trailing slash; the last segment
    // moves pos past it, which ends the loop.
    while (pos <= path.size()) {
        size_t end = path.find('/', pos);
        if (end == std::string_view::npos) end = path.size();
        std::string_view segment = path.substr(pos, end - pos);
        pos = end + 1;
        if (segment.empty() || segment == ".") continue;
        if (segment == "..") {
            if (segments.empty()) return {};
            segments.pop_back();
            continue;
        }
        segments.push_back(segment);
    }
    std::string out;
    for (std::string_view s : segments) {
        if (!out.empty()) out += '/';
        out += s;
    }
    return out;
}

std::shared_ptr<const Json> Assets::readDocument(const std::string& canonical,
                                                 std::string& failure) const {
    std::filesystem::path full = root_ / canonical;
    std::error_code ec;
    // Tested before opening, since a folder can open as a stream on Linux and would then fail with
    // a less helpful message. exists only picks the wording.
    if (!std::filesystem::is_regular_file(full, ec)) {
        failure = std::filesystem::exists(full, ec) ? "not a file: " + full.string()
                                                    : "no such file: " + full.string();
        return nullptr;
    }
    std::ifstream in(full, std::ios::binary);
    if (!in) {
        failure = "cannot open " + full.string();
        return nullptr;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ParsedDocuments::parse(full.string(), std::move(text), failure);
}

std::optional<Json> Assets::readJson(std::string_view path, ReadContext* referrer) {
    std::string canonical = normalizePath(path);
    if (canonical.empty()) {
        report(std::string(path), "the path leaves the asset folder", referrer);
        return std::nullopt;
    }
    std::string failure;
    std::shared_ptr<const Json> doc = readDocument(canonical, failure);
    if (!doc) {
        report(canonical, failure, referrer);
        return std::nullopt;
    }
    // A copy, so the caller may change it without touching the shared parsed document.
    return *doc;
}

// With a referrer the error is told to the file that asked, so it can be placed there; otherwise
// it goes straight to the log.
void Assets::report(const std::string& path, std::string_view reason, ReadContext* referrer) {
    if (referrer) {
        referrer->error("cannot load \"" + path + "\": " + std::string(reason));
    } else {
        Log::error(assetErrorLine(path, "", reason));
    }
}

void Assets::fail(Entry& entry, const std::string& path, std::string reason,
                  ReadContext* referrer) {
    // Drops an asset stored before the failure, so later lookups find the reason and no half-built
    // object.
    entry.asset.reset();
    entry.loading = false;
    entry.failure = std::move(reason);
    report(path, entry.failure, referrer);
}

Assets::Lookup Assets::lookup(std::type_index type, std::string_view path, ReadContext* referrer) {
    Lookup result;
    result.path = normalizePath(path);
    if (result.path.empty()) {
        report(std::string(path), "the path leaves the asset folder", referrer);
        return result;
    }
    // The type is part of the key: one file asked for as two types gets two entries, each with its
    // own asset and failure.
    Key key{result.path, type};
    if (auto it = cache_.find(key); it != cache_.end()) {
        // Known bad files are not read again, but every place that asks is told.
        Entry& entry = it->second;
        if (!entry.failure.empty()) {
            report(result.path, entry.failure, referrer);
        } else if (entry.loading && !entry.asset) {
            // Reached when a loader asks for the very file and type it is reading. An entry that
            // already holds its asset passes quietly, as sharing an unfinished object is allowed.
            report(result.path, "the asset refers to itself while it is being read", referrer);
        }
        result.entry = &entry;
        return result;
    }
    Entry& entry = cache_[key];  // map nodes stay put while nested loads add more
    std::string failure;
    result.document = readDocument(result.path, failure);
    if (!result.document) {
        fail(entry, result.path, failure, referrer);
        // entry and fresh keep their defaults here, so the callers return null without reporting a
        // second time.
        return result;
    }
    result.entry = &entry;
    result.fresh = true;
    return result;
}

std::shared_ptr<const ObjectTemplate> Assets::loadTemplate(std::string_view path,
                                                           ReadContext* referrer) {
    Lookup found = lookup(typeid(ObjectTemplate), path, referrer);
    // A template still being read may be referred to (not contained): hand out the object
    // that is being filled.
    if (!found.fresh) {
        return found.entry ? std::static_pointer_cast<const ObjectTemplate>(found.entry->asset)
                           : nullptr;
    }
    if (!found.document->is_object()) {
        fail(*found.entry, found.path, "a template file holds one object, its root", referrer);
        return nullptr;
    }
    auto t = std::make_shared<ObjectTemplate>(stemOf(found.path), found.path);
    // Cached before compiling, so a template that refers back to this path while it is compiled
    // gets this same object and does not start another read.
    found.entry->asset = t;
    found.entry->loading = true;
    PrototypeCompiler compiler(*this, found.path, t->prototype());
    // The file's stem serves as the name during compilation, and the name compileTemplate returns
    // then replaces it.
    t->setName(compiler.compileTemplate(*found.document, t->name()));
    found.entry->loading = false;
    return t;
}

std::shared_ptr<const SceneFile> Assets::loadScene(std::string_view path) {
    // Scenes are loaded without a referrer, so their load errors go to the log.
    Lookup found = lookup(typeid(SceneFile), path, nullptr);
    if (!found.fresh) {
        return found.entry ? std::static_pointer_cast<const SceneFile>(found.entry->asset)
                           : nullptr;
    }
    if (!found.document->is_object()) {
        fail(*found.entry, found.path, "a scene file holds an object with \"objects\"", nullptr);
        return nullptr;
    }
    auto scene = std::make_shared<SceneFile>(found.path);
    found.entry->asset = scene;
    found.entry->loading = true;
    PrototypeCompiler compiler(*this, found.path, scene->prototype());
    compiler.compileScene(*found.document);
    found.entry->loading = false;
    return scene;
}

std::shared_ptr<const void> Assets::loadTyped(std::type_index type, std::string_view path,
                                              ReadContext* referrer, MakeFn make) {
    Lookup found = lookup(type, path, referrer);
    if (!found.fresh) return found.entry ? found.entry->asset : nullptr;

    Entry& entry = *found.entry;
    // These checks run before anything is built, and the first that applies becomes the stored
    // failure. A type with a loader accepts any JSON value; one without needs both make and a JSON
    // object.
    const TypeInfo* info = TypeRegistry::instance().find(type);
    std::string failure;
    if (!info) {
        failure = "type " + TypeRegistry::instance().displayName(type) + " is not registered";
    } else if (!info->loader && !make) {
        failure = info->name + " has neither a loader nor a default constructor";
    } else if (!info->loader && !found.document->is_object()) {
        failure = "a settings file holds an object of " + info->name + " fields";
    }
    if (!failure.empty()) {
        fail(entry, found.path, failure, referrer);
        return nullptr;
    }

    entry.loading = true;
    ReadContext ctx(found.path, this);
    if (info->loader) {
        // The entry holds no asset while the loader runs, as the object exists only once it
        // returns. A request for the same path and type from inside is therefore reported as a
        // self-reference and gets null.
        std::shared_ptr<const void> asset = info->loader(*found.document, ctx);
        if (!asset) {
            fail(entry, found.path, "the file could not be read as " + info->name, referrer);
            return nullptr;
        }
        entry.asset = asset;
        entry.loading = false;
        return asset;
    }
    // A settings asset: the object is in the cache before its fields are read, so assets
    // that refer to each other share it instead of reading forever.
    std::shared_ptr<void> asset = make();
    entry.asset = asset;
    // An empty setter leaves the object as make returned it, and the load still counts as a
    // success.
    if (ErasedSetter set = prepareFields(*info, *found.document, ctx)) set(asset.get(), Binder());
    entry.loading = false;
    return asset;
}

bool Assets::isLoadingTemplate(std::string_view path) const {
    // find adds no entry, so asking has no effect on later loads. lookup never caches an empty
    // path, so a refused path answers false.
    auto it = cache_.find(Key{normalizePath(path), typeid(ObjectTemplate)});
    return it != cache_.end() && it->second.loading;
}

std::shared_ptr<const ObjectTemplate> Assets::templateFromText(std::string_view text,
                                                               std::string_view name) {
    std::string failure;
    std::string label(name);
    std::optional<Json> parsed = parseJsonText(text, failure);
    if (!parsed) {
        Log::error(assetErrorLine(label, "", failure));
        return nullptr;
    }
    const Json& doc = *parsed;
    if (!doc.is_object()) {
        Log::error(assetErrorLine(label, "", "a template holds one object, its root"));
        return nullptr;
    }
    // The label stands in for both name and path, so messages from the compiler carry it. Each
    // call builds a new template, even for the same text and name.
    auto t = std::make_shared<ObjectTemplate>(label, label);
    PrototypeCompiler compiler(*this, label, t->prototype());
    t->setName(compiler.compileTemplate(doc, t->name()));
    return t;
}

}  // namespace engine
