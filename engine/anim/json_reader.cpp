/*
 * Loads a JSON file and reads single fields from its tree, collecting messages about bad input as
 * it goes. parseFile supplies the tree. The getters then take an object with its JSON path, look
 * up a key, check its type and return the value or a fallback. Failures go through error, which
 * appends to errors_, and child extends the path so the message points at the exact field. Scalars
 * and vectors share toFloat, so both get its range check.
 */
#include "engine/anim/json_reader.h"

#include <fstream>
#include <sstream>

#include "engine/assets/json_text.h"

namespace engine {

namespace {
// Has static lifetime, so array can return a reference to it when the field gives none.
const nlohmann::json kEmptyArray = nlohmann::json::array();
}

nlohmann::json JsonReader::parseFile() {
    std::ifstream in(file_, std::ios::binary);
    if (!in) {
        error("", "cannot open the file");
        return nullptr;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string failure;
    std::optional<nlohmann::json> doc = parseJsonText(buffer.str(), failure);
    if (!doc) {
        error("", failure);
        return nullptr;
    }
    // The move is needed because *doc is an lvalue inside the optional, and returning it plainly
    // would copy the whole tree.
    return std::move(*doc);
}

void JsonReader::error(const std::string& path, const std::string& reason) {
    errors_.push_back(file_ + ": " + (path.empty() ? "/" : path) + ": " + reason);
}

std::string JsonReader::child(const std::string& path, std::string_view key) {
    // JSON pointer escaping, so bone names with '/' or '~' stay unambiguous.
    std::string out = path + "/";
    // Under /bones, the key a~/b becomes /bones/a~0~1b. Each source character is escaped once, so
    // an inserted '~' is not escaped again.
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

std::string JsonReader::child(const std::string& path, size_t index) {
    return path + "/" + std::to_string(index);
}

bool JsonReader::toFloat(const nlohmann::json& value, const std::string& path, float& out, float lo,
                         float hi) {
    if (!value.is_number()) {
        error(path, "expected a number");
        return false;
    }
    // Compared as a double, so a value beyond float's range is caught before it becomes inf.
    const double v = value.get<double>();
    // Negated so that NaN, which fails both comparisons, is refused too. With the default limits,
    // 1e39 is a finite double but lies above the largest float, about 3.4e38.
    if (!(v >= static_cast<double>(lo) && v <= static_cast<double>(hi))) {
        std::ostringstream range;
        range << "number " << v << " is out of range [" << lo << ", " << hi << "]";
        error(path, range.str());
        return false;
    }
    out = static_cast<float>(v);
    return true;
}

float JsonReader::number(const nlohmann::json& obj, const std::string& path, const char* key,
                         float fallback, float lo, float hi) {
    // find also returns end() when obj is not an object, so that case takes the fallback without a
    // report.
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    float v = fallback;
    return toFloat(*it, child(path, key), v, lo, hi) ? v : fallback;
}

bool JsonReader::flag(const nlohmann::json& obj, const std::string& path, const char* key,
                      bool fallback) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    if (!it->is_boolean()) {
        error(child(path, key), "expected true or false");
        return fallback;
    }
    return it->get<bool>();
}

std::string JsonReader::text(const nlohmann::json& obj, const std::string& path, const char* key,
                             const std::string& fallback) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    if (!it->is_string()) {
        error(child(path, key), "expected a string");
        return fallback;
    }
    return it->get<std::string>();
}

bool JsonReader::requireText(const nlohmann::json& obj, const std::string& path, const char* key,
                             std::string& out) {
    auto it = obj.find(key);
    // The type test must come before get_ref, which throws on a value that is not a string.
    if (it == obj.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) {
        error(child(path, key), it == obj.end() ? "missing" : "expected a non-empty string");
        return false;
    }
    out = it->get<std::string>();
    return true;
}

// The result may refer into obj, so obj must outlive its use.
const nlohmann::json& JsonReader::array(const nlohmann::json& obj, const std::string& path,
                                        const char* key) {
    auto it = obj.find(key);
    if (it == obj.end()) return kEmptyArray;
    if (!it->is_array()) {
        error(child(path, key), "expected an array");
        return kEmptyArray;
    }
    return *it;
}

bool JsonReader::vec3(const nlohmann::json& value, const std::string& path, Vec3& out) {
    if (!value.is_array() || value.size() != 3 || !value[0].is_number() || !value[1].is_number() ||
        !value[2].is_number()) {
        error(path, "expected three numbers");
        return false;
    }
    // Filled aside so that out is unchanged if a later component fails: [1, 1e39, 0] reports index
    // 1 and writes nothing.
    Vec3 v;
    for (int i = 0; i < 3; ++i) {
        if (!toFloat(value[static_cast<size_t>(i)], child(path, static_cast<size_t>(i)), v[i]))
            return false;
    }
    out = v;
    return true;
}

}  // namespace engine
