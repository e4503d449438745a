/*
 * Turns single JSON values into numbers, text, vectors, quaternions, enum values and asset paths
 * for the FieldCodec templates. A reader that refuses a value reports one error through the
 * ReadContext and returns false, leaving the caller's output as it was, so a default survives a
 * bad value. The vector and quaternion readers share readFloats, which fills a local array that is
 * checked before it is copied out. No state is kept between calls; enum names come from the
 * TypeRegistry, so an enum must be registered before its fields are read.
 */
#include "engine/assets/field_codec.h"

#include <cmath>
#include <sstream>

namespace engine::codec_detail {

namespace {
const char* typeOf(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a bool";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "a list";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return "a number";
        default:
            return "something else";
    }
}

// Only reports; each caller must still return false itself.
void expected(ReadContext& ctx, const std::string& what, const Json& j) {
    ctx.error("expected " + what + ", got " + typeOf(j));
}

// n numbers, as a list [a, b, ...] or an object with the given keys; keys past `required`
// may be left out and keep what `out` holds.
bool readFloats(const Json& j, float* out, size_t n, size_t required, const char* const* keys,
                const std::string& what, ReadContext& ctx) {
    // The length may lie anywhere from `required` to n. readVec4 passes 3 and 4, so [1, 0, 0] is
    // accepted and out[3] keeps the 1 it was preset to.
    if (j.is_array()) {
        if (j.size() < required || j.size() > n) {
            ctx.error("expected " + what + ", got a list of " + std::to_string(j.size()));
            return false;
        }
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) {
                ctx.error("expected " + what + ", element " + std::to_string(i) + " is " +
                          typeOf(j[i]));
                return false;
            }
            // Elements are stored as they are checked, so a later bad one leaves `out` half
            // filled. Callers must therefore pass a scratch array, not the final target.
            out[i] = j[i].get<float>();
        }
        return true;
    }
    if (j.is_object()) {
        size_t found = 0;
        for (size_t i = 0; i < n; ++i) {
            auto it = j.find(keys[i]);
            if (it == j.end()) {
                if (i < required) {
                    ctx.error("expected " + what + ", \"" + keys[i] + "\" is missing");
                    return false;
                }
                continue;
            }
            if (!it->is_number()) {
                ctx.error("expected a number for \"" + std::string(keys[i]) + "\"");
                return false;
            }
            out[i] = it->get<float>();
            ++found;
        }
        // Keys in a parsed object are unique, so a differing count means an unknown key. For a
        // Vec2, {"x": 1, "y": 2, "q": 3} finds 2 of 3 keys and is refused, which catches misspelt
        // optional keys too.
        if (found != j.size()) {
            ctx.error("expected " + what + ", the object has other keys");
            return false;
        }
        return true;
    }
    expected(ctx, what, j);
    return false;
}

bool allFinite(const float* v, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        if (!std::isfinite(v[i])) return false;
    }
    return true;
}

// Returns -1 for anything that is not a hex digit; both letter cases count.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#RRGGBB" or "#RRGGBBAA".
bool readHexColor(const std::string& s, Vec4& out) {
    // These two lengths leave 6 or 8 digits after the "#", so the loop below can read s[i + 1]
    // without running past the end.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    float channels[4] = {0, 0, 0, 1};
    for (size_t i = 1, c = 0; i < s.size(); i += 2, ++c) {
        int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) return false;
        // Two digits make one channel from 0 to 1: "80" gives 8 * 16 + 0 = 128, and 128 / 255 is
        // about 0.502. With six digits the fourth channel is never reached and alpha stays 1.
        channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = Vec4(channels[0], channels[1], channels[2], channels[3]);
    return true;
}
}  // namespace

bool readInteger(const Json& j, int64_t min, int64_t max, int64_t& out, ReadContext& ctx) {
    bool ok = false;
    int64_t v = 0;
    // Must come before the is_number_integer test, which is also true for unsigned numbers. A
    // value above the int64_t maximum would turn negative in the cast, so `ok` records the
    // overflow first.
    if (j.is_number_unsigned()) {
        uint64_t u = j.get<uint64_t>();
        ok = u <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
        v = static_cast<int64_t>(u);
    } else if (j.is_number_integer()) {
        ok = true;
        v = j.get<int64_t>();
    } else if (j.is_number_float()) {
        // Editors write 3.0 for 3 now and then; anything with a fraction is a mistake.
        double d = j.get<double>();
        if (std::trunc(d) != d) {
            ctx.error("expected a whole number, got " + j.dump());
            return false;
        }
        // The limit sits a little below 2^63 (about 9.22e18), so the cast to int64_t is always
        // defined. Larger values, infinity included, fall through to the range error.
        ok = std::abs(d) < 9.0e18;
        v = ok ? static_cast<int64_t>(d) : 0;
    } else {
        expected(ctx, "a whole number", j);
        return false;
    }
    if (!ok || v < min || v > max) {
        ctx.error("number " + j.dump() + " is out of range [" + std::to_string(min) + ", " +
                  std::to_string(max) + "]");
        return false;
    }
    out = v;
    return true;
}

// Accepts whole numbers as well and does not check the range; the floating-point codec does that
// before narrowing to its own type.
bool readFloat(const Json& j, double& out, ReadContext& ctx) {
    if (!j.is_number()) {
        expected(ctx, "a number", j);
        return false;
    }
    out = j.get<double>();
    return true;
}

// Values that are not numbers pass, as do lists nested inside the list and empty containers, so
// true does not mean that the value has the right kind.
bool numbersWithin(const Json& j, double lo, double hi, ReadContext& ctx) {
    auto check = [&](const Json& v) {
        if (!v.is_number()) return true;  // the field's own reader reports the kind
        const double d = v.get<double>();
        if (d >= lo && d <= hi) return true;
        std::ostringstream line;
        line << "number " << d << " is out of range [" << lo << ", " << hi << "]";
        ctx.error(line.str());
        return false;
    };
    if (!j.is_array() && !j.is_object()) return check(j);
    for (const Json& v : j) {
        if (!check(v)) return false;
    }
    return true;
}

bool readBool(const Json& j, bool& out, ReadContext& ctx) {
    if (!j.is_boolean()) {
        expected(ctx, "true or false", j);
        return false;
    }
    out = j.get<bool>();
    return true;
}

bool readString(const Json& j, std::string& out, ReadContext& ctx) {
    if (!j.is_string()) {
        expected(ctx, "a string", j);
        return false;
    }
    out = j.get<std::string>();
    return true;
}

bool readVec2(const Json& j, Vec2& out, ReadContext& ctx) {
    static const char* const keys[] = {"x", "y"};
    float v[2] = {0, 0};
    if (!readFloats(j, v, 2, 2, keys, "2 numbers", ctx)) return false;
    // The range is checked after the conversion to float, where a number too large for a float
    // shows up as infinity.
    if (!allFinite(v, 2)) {
        ctx.error("number out of range");
        return false;
    }
    out = Vec2(v[0], v[1]);
    return true;
}

bool readVec3(const Json& j, Vec3& out, ReadContext& ctx) {
    static const char* const keys[] = {"x", "y", "z"};
    float v[3] = {0, 0, 0};
    if (!readFloats(j, v, 3, 3, keys, "3 numbers", ctx)) return false;
    if (!allFinite(v, 3)) {
        ctx.error("number out of range");
        return false;
    }
    out = Vec3(v[0], v[1], v[2]);
    return true;
}

bool readVec4(const Json& j, Vec4& out, ReadContext& ctx) {
    // Colours come as [r, g, b], [r, g, b, a], {"r", "g", "b", "a"} or "#RRGGBB(AA)"; a
    // missing alpha is 1.
    static const char* const xyzw[] = {"x", "y", "z", "w"};
    static const char* const rgba[] = {"r", "g", "b", "a"};
    if (j.is_string()) {
        if (readHexColor(j.get_ref<const std::string&>(), out)) return true;
        ctx.error("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" +
                  j.get_ref<const std::string&>() + "\"");
        return false;
    }
    float v[4] = {0, 0, 0, 1};
    // The presence of "r" alone picks the key set. {"g": 1, "b": 1} is therefore read with the
    // xyzw names and reported as missing "x".
    const char* const* keys = j.is_object() && j.contains("r") ? rgba : xyzw;
    if (!readFloats(j, v, 4, 3, keys, "3 or 4 numbers", ctx)) return false;
    if (!allFinite(v, 4)) {
        ctx.error("number out of range");
        return false;
    }
    out = Vec4(v[0], v[1], v[2], v[3]);
    return true;
}

bool readQuat(const Json& j, Quat& out, ReadContext& ctx) {
    // Three numbers are Euler angles in degrees, four are a quaternion (x, y, z, w).
    static const char* const xyzw[] = {"x", "y", "z", "w"};
    const Json* value = &j;
    bool euler = j.is_array() && j.size() == 3;
    // "euler" has to be the only key. With another key beside it the object is read as a
    // quaternion and refused for its missing "x", so nothing is silently ignored.
    if (j.is_object() && j.size() == 1 && j.contains("euler")) {
        value = &j["euler"];
        euler = true;
    }
    if (euler) {
        Vec3 e{0};
        if (!readVec3(*value, e, ctx)) return false;
        out = quatFromEuler(e);
        return true;
    }
    float v[4] = {0, 0, 0, 1};
    if (!readFloats(j, v, 4, 4, xyzw, "Euler angles [x, y, z] or a quaternion [x, y, z, w]", ctx)) {
        return false;
    }
    // Finite parts can still overflow when squared (1e20 does), so the sum is tested as well. A
    // length under 1e-6 is refused because normalising would divide by almost zero.
    float lengthSquared = v[0] * v[0] + v[1] * v[1] + v[2] * v[2] + v[3] * v[3];
    if (!allFinite(v, 4) || !std::isfinite(lengthSquared) || lengthSquared < 1e-12f) {
        ctx.error("the quaternion has no direction");
        return false;
    }
    // The constructor takes w first, while the file and `v` keep it last. Input need not be unit
    // length: [0, 0, 0, 2] becomes the identity rotation.
    out = glm::normalize(Quat(v[3], v[0], v[1], v[2]));
    return true;
}

bool readEnum(const Json& j, std::type_index type, int64_t& out, ReadContext& ctx) {
    const TypeRegistry& registry = TypeRegistry::instance();
    const RegisteredEnum* info = registry.findEnum(type);
    if (!info) {
        ctx.error("enum " + registry.displayName(type) + " has no registered names");
        return false;
    }
    if (j.is_string()) {
        const std::string& name = j.get_ref<const std::string&>();
        // Names must match exactly, including case. If a name were listed twice, the first entry
        // would win.
        for (auto& [n, v] : info->values) {
            if (n == name) {
                out = v;
                return true;
            }
        }
        std::string names;
        for (auto& [n, v] : info->values) names += (names.empty() ? "" : ", ") + n;
        ctx.error("\"" + name + "\" is not a value of " + info->name + " (" + names + ")");
        return false;
    }
    // Unlike readInteger, a number written as 2.0 is not accepted here. The value must also be one
    // of the registered ones, so combined flags without an entry of their own are refused.
    if (j.is_number_integer()) {
        int64_t v = j.get<int64_t>();
        for (auto& [n, value] : info->values) {
            if (value == v) {
                out = v;
                return true;
            }
        }
        ctx.error(std::to_string(v) + " is not a value of " + info->name);
        return false;
    }
    expected(ctx, "the name of a value of " + info->name, j);
    return false;
}

// Null and "" both give an empty path and succeed, so callers test the path for emptiness after
// checking the result. Whether the asset exists is not examined here.
bool readAssetPath(const Json& j, std::string& out, ReadContext& ctx) {
    if (j.is_null()) {
        out.clear();
        return true;
    }
    if (!j.is_string()) {
        expected(ctx, "an asset path", j);
        return false;
    }
    out = j.get<std::string>();
    return true;
}

// Reports nothing: false just means there is a reference to resolve, and a value of the wrong kind
// also gives false and is left to the resolver.
bool isEmptyReference(const Json& j) {
    return j.is_null() || (j.is_string() && j.get_ref<const std::string&>().empty());
}

}  // namespace engine::codec_detail
