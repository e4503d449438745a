/*
 * Turns a level's JSON solution into a list of steps and names steps in words for messages.
 * Loading is all or nothing: the first bad value is logged with its place in the file and no
 * solution is returned. Optional numbers that are absent keep the defaults of the structs.
 */
#include "game/play/solution.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/assets/assets.h"
#include "engine/core/log.h"

namespace play {
namespace {

using Json = nlohmann::json;

// %g drops trailing zeros, so 3.0 reads "3" and 1.5 reads "1.5"; it keeps six significant digits.
std::string number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

// A missing key is fine and leaves out as it was. False means the key is there but does not hold a
// number.
bool readNumber(const Json& j, const char* key, float& out) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_number()) return false;
    out = it->get<float>();
    return true;
}

// One step; returns a reason when it cannot be used.
std::optional<std::string> readStep(const Json& j, SolutionStep& step) {
    if (!j.is_object()) return "expected an object";
    if (!readNumber(j, "within", step.within) || !readNumber(j, "timeout", step.timeout)) {
        return "\"within\" and \"timeout\" are numbers";
    }
    // The keys are tried in a fixed order and the first one found decides the kind, so a step with
    // both "walk" and "wait" is a walk.
    if (auto it = j.find("walk"); it != j.end()) {
        // The size is checked before the elements are read, because indexing a const JSON array
        // past its end is undefined.
        if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) {
            return "\"walk\" expects [x, z]";
        }
        step.kind = SolutionStep::Kind::Walk;
        step.point = {(*it)[0].get<float>(), (*it)[1].get<float>()};
        return std::nullopt;
    }
    if (auto it = j.find("wait"); it != j.end()) {
        // Zero is accepted as a wait; negative values are refused.
        if (!it->is_number() || it->get<float>() < 0) return "\"wait\" expects seconds";
        step.kind = SolutionStep::Kind::Wait;
        step.seconds = it->get<float>();
        return std::nullopt;
    }
    if (auto it = j.find("waitState"); it != j.end()) {
        if (!it->is_string()) return "\"waitState\" expects a state name";
        step.kind = SolutionStep::Kind::WaitState;
        step.state = it->get<std::string>();
        return std::nullopt;
    }
    return "expected \"walk\", \"wait\" or \"waitState\"";
}

}  // namespace

std::string SolutionStep::describe() const {
    switch (kind) {
        case Kind::Walk:
            return "walk to " + number(point.x) + ", " + number(point.y);
        case Kind::Wait:
            return "wait " + number(seconds) + " s";
        case Kind::WaitState:
            return "wait until " + state;
    }
    return "?";
}

std::optional<Solution> LoadSolution(engine::Assets& assets, const std::string& path) {
    std::optional<Json> doc = assets.readJson(path);
    if (!doc) return std::nullopt;  // the asset database has reported why
    // The order matters: contains() comes before the index, since operator[] on a non-const object
    // would insert a missing key.
    if (!doc->is_object() || !doc->contains("steps") || !(*doc)["steps"].is_array()) {
        engine::Log::error(path + ": /steps: expected the list of steps");
        return std::nullopt;
    }
    Solution s;
    s.file = path;
    if (!readNumber(*doc, "settle", s.settle)) {
        engine::Log::error(path + ": /settle: expected seconds");
        return std::nullopt;
    }
    const Json& steps = (*doc)["steps"];
    for (size_t i = 0; i < steps.size(); ++i) {
        SolutionStep step;
        if (auto problem = readStep(steps[i], step)) {
            // The index counts from zero, so a fault in the second step is reported at /steps/1.
            engine::Log::error(path + ": /steps/" + std::to_string(i) + ": " + *problem);
            return std::nullopt;
        }
        s.steps.push_back(step);
    }
    return s;
}

std::string SolutionPathFor(const std::string& levelTemplateName) {
    return "solutions/" + levelTemplateName + ".json";
}

}  // namespace play
