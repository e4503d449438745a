/*
 * Reads a Curve from JSON and reports what is wrong through the ReadContext. readCurve checks the
 * outer object and passes each array element to readKey, which takes its four numbers through
 * readNumber, stopping at the first failure. The curve is built in a local and moved out at the
 * end, so a failed read leaves the caller's curve as it was.
 */
#include "engine/tween/curve_field.h"

#include <algorithm>
#include <limits>

namespace engine {

namespace {

// The result says whether reading may go on: an absent optional field returns true and leaves out
// at the default the caller put there.
bool readNumber(const Json& key, const char* name, bool required, bool nullIsStep, float& out,
                ReadContext& ctx) {
    auto it = key.find(name);
    if (it == key.end()) {
        if (required) ctx.error(std::string("a curve key needs \"") + name + "\"");
        return !required;
    }
    ReadContext::Scope at(ctx, name);
    // An infinite tangent is what Curve::evaluate takes as a step. Time and value pass false here,
    // so their null goes on to readFloat.
    if (nullIsStep && it->is_null()) {
        out = std::numeric_limits<float>::infinity();
        return true;
    }
    double value = 0;
    if (!codec_detail::readFloat(*it, value, ctx)) return false;
    out = static_cast<float>(value);
    return true;
}

bool readKey(const Json& j, CurveKey& key, ReadContext& ctx) {
    if (!j.is_object()) {
        ctx.error("a curve key is an object {\"time\", \"value\", \"inTangent\", \"outTangent\"}");
        return false;
    }
    // Refusing unknown names keeps a misspelt optional tangent from passing as 0.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        if (k != "time" && k != "value" && k != "inTangent" && k != "outTangent") {
            ctx.error("unknown key \"" + k + "\" in a curve key");
            return false;
        }
    }
    return readNumber(j, "time", true, false, key.time, ctx) &&
           readNumber(j, "value", true, false, key.value, ctx) &&
           readNumber(j, "inTangent", false, true, key.inTangent, ctx) &&
           readNumber(j, "outTangent", false, true, key.outTangent, ctx);
}

}  // namespace

bool readCurve(const Json& j, Curve& out, ReadContext& ctx) {
    auto keys = j.is_object() ? j.find("keys") : j.end();
    if (!j.is_object() || keys == j.end() || !keys->is_array() || j.size() != 1) {
        ctx.error("a curve is {\"keys\": [{\"time\": t, \"value\": v}, ...]}");
        return false;
    }
    ReadContext::Scope inKeys(ctx, "keys");
    Curve curve;
    for (size_t i = 0; i < keys->size(); ++i) {
        ReadContext::Scope at(ctx, i);
        CurveKey key;
        // One bad key makes the whole curve unusable: a curve with a hole would ease wrongly.
        if (!readKey((*keys)[i], key, ctx)) return false;
        curve.keys.push_back(key);
    }
    // Curve::evaluate does a binary search, which needs ascending times. Keys sharing a time stay
    // in file order, which decides the value on each side of a jump.
    std::stable_sort(curve.keys.begin(), curve.keys.end(),
                     [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
    out = std::move(curve);
    return true;
}

}  // namespace engine
