/*
 * Turns one JSON value into a FileDefault, checked against the type of the input it is meant for.
 * readFileDefault picks the accepted form by that type and hands lists and untyped inputs to
 * readList and readAny, which call each other for nested values. Object paths are kept as text in
 * the reference fields, since no scene is at hand here to look them up in. Failure is a false
 * return with a short reason, to which the caller adds the place in the file.
 */
#include "engine/graph/default_json.h"

namespace engine::graph {

namespace {

using Json = nlohmann::json;

// The length of j must lie between minSize and maxSize, but maxSize alone picks the vector type,
// and missing components stay 0: with limits 2 and 3, [1, 2] gives Vec3(1, 2, 0). maxSize must not
// exceed 4, the size of v. On failure out is left untouched.
bool readVector(const Json& j, size_t minSize, size_t maxSize, Value& out) {
    if (!j.is_array() || j.size() < minSize || j.size() > maxSize) return false;
    float v[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return false;
        v[i] = j[i].get<float>();
    }
    switch (maxSize) {
        case 2:
            out = Vec2(v[0], v[1]);
            break;
        case 3:
            out = Vec3(v[0], v[1], v[2]);
            break;
        default:
            out = Vec4(v[0], v[1], v[2], v[3]);
            break;
    }
    return true;
}

// {"object": "path"}: the path, or nothing when j is not of that form.
const std::string* objectReference(const Json& j) {
    if (!j.is_object() || j.size() != 1) return nullptr;
    auto it = j.find("object");
    return it != j.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
}

bool readAny(const Json& j, FileDefault& out, std::string& reason);

// An object element still puts an empty value in the list, so indices keep matching: [5,
// {"object": "A"}] gives two values and the reference (1, "A").
bool readList(const Json& j, FileDefault& out, std::string& reason) {
    Value::List list;
    for (size_t i = 0; i < j.size(); ++i) {
        FileDefault element;
        if (!readAny(j[i], element, reason)) {
            // Every level puts its own index in front, so a fault in a nested list reads "element
            // 2: element 0: ...".
            reason = "element " + std::to_string(i) + ": " + reason;
            return false;
        }
        if (!element.reference.empty()) out.listReferences.emplace_back(i, element.reference);
        // A reference is stored with a single index, which cannot address an element of an inner
        // list.
        if (!element.listReferences.empty()) {
            reason = "element " + std::to_string(i) + ": lists inside lists cannot name objects";
            return false;
        }
        list.push_back(std::move(element.value));
    }
    out.value = std::move(list);
    return true;
}

// With no input type to go by, the form of the JSON decides. Integers are tested before numbers
// because is_number() also holds for them: 3 becomes an int, 3.0 a float.
bool readAny(const Json& j, FileDefault& out, std::string& reason) {
    if (j.is_null()) return true;
    if (j.is_boolean()) {
        out.value = j.get<bool>();
    } else if (j.is_number_integer()) {
        out.value = j.get<int>();
    } else if (j.is_number()) {
        out.value = j.get<float>();
    } else if (j.is_string()) {
        out.value = j.get<std::string>();
    } else if (j.is_array()) {
        return readList(j, out, reason);
    } else if (const std::string* ref = objectReference(j)) {
        out.reference = *ref;
    } else if (j.is_object() && j.size() == 1 && j.contains("vector")) {
        const Json& v = j["vector"];
        size_t n = v.is_array() ? v.size() : 0;
        // Passing n as both limits lets the element count choose the type, so three numbers make a
        // Vec3.
        if (n < 2 || n > 4 || !readVector(v, n, n, out.value)) {
            reason = "a vector is 2 to 4 numbers";
            return false;
        }
    } else {
        reason = "expected a value, {\"object\": path} or {\"vector\": [...]}";
        return false;
    }
    return true;
}

}  // namespace

bool readFileDefault(const Json& j, ValueType type, FileDefault& out, std::string& reason) {
    // Null fits every type and leaves out as it came. The loader still stores the result, so it
    // takes precedence over the port's declared default.
    if (j.is_null()) return true;
    auto expect = [&](bool ok, const char* what) {
        if (!ok) reason = std::string("expected ") + what;
        return ok;
    };
    switch (type) {
        case ValueType::Bool:
            if (!expect(j.is_boolean(), "true or false")) return false;
            out.value = j.get<bool>();
            return true;
        case ValueType::Int:
            if (!expect(j.is_number_integer(), "a whole number")) return false;
            out.value = j.get<int>();
            return true;
        case ValueType::Float:
            if (!expect(j.is_number(), "a number")) return false;
            out.value = j.get<float>();
            return true;
        case ValueType::String:
            if (!expect(j.is_string(), "a string")) return false;
            out.value = j.get<std::string>();
            return true;
        case ValueType::Vec2:
            return expect(readVector(j, 2, 2, out.value), "[x, y]");
        case ValueType::Vec3:
            return expect(readVector(j, 2, 3, out.value), "[x, y, z]");
        case ValueType::Vec4:
            return expect(readVector(j, 4, 4, out.value), "[x, y, z, w]");
        case ValueType::Object:
        case ValueType::Component:
            if (const std::string* ref = objectReference(j)) {
                out.reference = *ref;
            } else if (j.is_string()) {
                out.reference = j.get<std::string>();
            } else {
                reason = "expected an object path";
                return false;
            }
            if (!expect(!out.reference.empty(), "a non-empty object path")) return false;
            return true;
        case ValueType::List:
            if (!expect(j.is_array(), "a list")) return false;
            return readList(j, out, reason);
        case ValueType::Any:
            return readAny(j, out, reason);
        case ValueType::None:
        case ValueType::Wait:
        case ValueType::Routine:
        case ValueType::Enumerator:
            reason = std::string("a ") + valueTypeName(type) + " cannot be given in a file";
            return false;
    }
    return false;
}

}  // namespace engine::graph
