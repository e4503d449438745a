/*
 * Keeps parsed documents in one process-wide store: a list ordered by use and a map from file to
 * list position, changed together under one mutex. A changed text drops the old entry before
 * parsing, so a failed parse leaves the file without one.
 */
#include "engine/assets/parsed_documents.h"

#include <list>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "engine/assets/json_text.h"

namespace engine {

namespace {

struct Entry {
    std::string file;
    std::string text;
    std::shared_ptr<const nlohmann::json> document;
};

struct Store {
    std::mutex mutex;
    std::list<Entry> entries;  // most recently asked for first
    std::unordered_map<std::string, std::list<Entry>::iterator> byFile;
};

Store& store() {
    static Store s;
    return s;
}

}  // namespace

std::shared_ptr<const nlohmann::json> ParsedDocuments::parse(const std::string& file,
                                                             std::string text,
                                                             std::string& failure) {
    Store& s = store();
    {
        std::lock_guard lock(s.mutex);
        if (auto it = s.byFile.find(file); it != s.byFile.end()) {
            if (it->second->text == text) {
                // Splicing relinks the list node without moving it, so the iterator held in the
                // map stays valid.
                s.entries.splice(s.entries.begin(), s.entries, it->second);
                return it->second->document;
            }
            s.entries.erase(it->second);
            s.byFile.erase(it);
        }
    }
    // Parsed outside the lock: another thread's files need not wait for this one.
    std::optional<nlohmann::json> parsed = parseJsonText(text, failure);
    if (!parsed) return nullptr;
    auto document = std::make_shared<const nlohmann::json>(std::move(*parsed));
    std::lock_guard lock(s.mutex);
    // Another thread may have stored this file while the lock was open. Its entry must leave the
    // list too, or evicting it later would erase the newer entry's map key.
    if (auto it = s.byFile.find(file); it != s.byFile.end()) {
        s.entries.erase(it->second);
        s.byFile.erase(it);
    }
    s.entries.push_front({file, std::move(text), document});
    s.byFile[file] = s.entries.begin();
    while (s.entries.size() > kCapacity) {
        // The key is read from the entry itself, so the map goes first.
        s.byFile.erase(s.entries.back().file);
        s.entries.pop_back();
    }
    return document;
}

void ParsedDocuments::clear() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    s.entries.clear();
    s.byFile.clear();
}

}  // namespace engine
