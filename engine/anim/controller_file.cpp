/*
 * Builds an AnimatorController from JSON, replacing the names in the file with indexes into the
 * controller's own lists. Parameters are read first, then clips, then layers, because states and
 * transitions look up both. Faulty entries are reported to the shared JsonReader and mostly
 * dropped one by one, so a controller can come back together with errors. Indexes count the
 * entries kept, not their positions in the file. Clips come through a provider, which the caller
 * may supply; otherwise they are loaded straight from their files.
 */
#include "engine/anim/controller_file.h"

#include <algorithm>
#include <filesystem>

#include "engine/anim/anim_hash.h"
#include "engine/anim/clip_file.h"
#include "engine/anim/json_reader.h"

namespace engine {

namespace {

// Playback rates and normalized times past these are typing mistakes, and they would make the
// sampled time overflow; ints pass through a float here, so they stay where a float is exact.
constexpr float kMaxSpeed = 100.0f;
constexpr float kMaxNormalizedTime = 1000.0f;
// This is 2^24; the next integer, 16777217, has no float of its own.
constexpr float kMaxInt = 16777216.0f;

using nlohmann::json;

// Matches the exact lower-case spelling; on an unknown word it returns false and leaves out
// unchanged.
bool parseParameterType(const std::string& s, ParameterType& out) {
    if (s == "float")
        out = ParameterType::Float;
    else if (s == "int")
        out = ParameterType::Int;
    else if (s == "bool")
        out = ParameterType::Bool;
    else if (s == "trigger")
        out = ParameterType::Trigger;
    else
        return false;
    return true;
}

bool parseConditionMode(const std::string& s, ConditionMode& out) {
    if (s == "true")
        out = ConditionMode::True;
    else if (s == "false")
        out = ConditionMode::False;
    else if (s == "greater")
        out = ConditionMode::Greater;
    else if (s == "less")
        out = ConditionMode::Less;
    else if (s == "equals")
        out = ConditionMode::Equals;
    else if (s == "notEqual")
        out = ConditionMode::NotEqual;
    else
        return false;
    return true;
}

// Keeps conditions in step with AnimatorParameters::holds(), which reads the bool for True and
// False and a number for the other modes. A trigger can be tested only for being set.
bool modeFitsType(ConditionMode m, ParameterType t) {
    switch (t) {
        case ParameterType::Trigger:
            return m == ConditionMode::True;
        case ParameterType::Bool:
            return m == ConditionMode::True || m == ConditionMode::False;
        default:
            return m != ConditionMode::True && m != ConditionMode::False;
    }
}

// Fills one controller through one reader, both held by reference, so they must outlive this
// object. The public methods are to be called in the order parameters, clips, layers: a layer read
// earlier would find none of the names it refers to.
class ControllerReader {
  public:
    ControllerReader(JsonReader& r, AnimatorController& c) : r_(r), c_(c) {}

    void readParameters(const json& doc) {
        const json& list = r_.array(doc, "", "parameters");
        for (size_t i = 0; i < list.size(); ++i) {
            std::string p = JsonReader::child("/parameters", i);
            AnimatorParameter param;
            std::string type;
            if (!r_.requireText(list[i], p, "name", param.name)) continue;
            if (!r_.requireText(list[i], p, "type", type)) continue;
            if (!parseParameterType(type, param.type)) {
                r_.error(JsonReader::child(p, "type"), "unknown parameter type \"" + type + "\"");
                continue;
            }
            param.hash = animHash(param.name);
            // Duplicates are found by hash, because later lookups go by hash as well. Two
            // different names with the same hash would therefore also clash; the first one stays.
            if (c_.findParameter(param.hash) >= 0) {
                r_.error(JsonReader::child(p, "name"),
                         "duplicate parameter \"" + param.name + "\"");
                continue;
            }
            // The type decides how "default" is read, and the other default fields keep their
            // zeros. A trigger has no default, so one written in the file is ignored.
            if (param.type == ParameterType::Bool) {
                param.defaultBool = r_.flag(list[i], p, "default", false);
            } else if (param.type == ParameterType::Int) {
                param.defaultInt =
                    static_cast<int>(r_.number(list[i], p, "default", 0, -kMaxInt, kMaxInt));
            } else if (param.type == ParameterType::Float) {
                param.defaultFloat = r_.number(list[i], p, "default", 0);
            }
            c_.parameters.push_back(std::move(param));
        }
    }

    void readClips(const json& doc, const ClipProvider& provider) {
        const json& list = r_.array(doc, "", "clips");
        // Clip paths are relative to the controller's own folder: "../walk.json" in
        // "anims/hero/main.json" becomes "anims/walk.json". Normalizing works on the text alone,
        // so different spellings of one relative path reach the provider as the same string.
        std::filesystem::path base = std::filesystem::path(r_.file()).parent_path();
        for (size_t i = 0; i < list.size(); ++i) {
            std::string p = JsonReader::child("/clips", i);
            if (!list[i].is_string()) {
                r_.error(p, "expected a clip file path");
                continue;
            }
            std::string resolved = (base / list[i].get<std::string>()).lexically_normal().string();
            std::vector<std::string> errors;
            auto clip = provider(resolved, errors);
            // Passed on even when a clip was returned, since a clip can load with some of its keys
            // dropped. They are filed under this entry's path in the controller.
            for (auto& e : errors) r_.error(p, "in clip: " + e);
            if (!clip) continue;
            // States refer to clips by the name inside the clip file, so that name must be unique,
            // whatever the file is called. The first clip with a name stays.
            if (c_.findClip(clip->name) >= 0) {
                r_.error(p, "duplicate clip name \"" + clip->name + "\"");
                continue;
            }
            c_.clips.push_back(std::move(clip));
        }
    }

    void readLayers(const json& doc) {
        const json& list = r_.array(doc, "", "layers");
        // Reported, but the controller is still handed back, with no layers.
        if (list.empty()) r_.error("/layers", "a controller needs at least one layer");
        for (size_t i = 0; i < list.size(); ++i)
            readLayer(list[i], JsonReader::child("/layers", i));
    }

  private:
    void readLayer(const json& j, const std::string& path) {
        AnimatorLayer layer;
        if (!r_.requireText(j, path, "name", layer.name)) return;
        // The default weight is 1 for the first layer kept and 0 for later ones. If the file's
        // first layer is dropped, the next one therefore gets the default of 1.
        layer.weight =
            std::clamp(r_.number(j, path, "weight", c_.layers.empty() ? 1.0f : 0.0f), 0.0f, 1.0f);

        // States first, so transitions can name states that come later in the file.
        const json& states = r_.array(j, path, "states");
        // These two lists run parallel to layer.states, not to the JSON array. If the second of
        // three states is dropped, layer.states[1] goes with the third JSON entry and its path
        // "states/2". The pointers lead into the parsed document, which has to stay unchanged
        // until the transitions are read.
        std::vector<const json*> stateJson;
        std::vector<std::string> statePaths;
        for (size_t i = 0; i < states.size(); ++i) {
            std::string sp = JsonReader::child(JsonReader::child(path, "states"), i);
            AnimatorState state;
            if (!r_.requireText(states[i], sp, "name", state.name)) continue;
            if (findState(layer, state.name) >= 0) {
                r_.error(JsonReader::child(sp, "name"), "duplicate state \"" + state.name + "\"");
                continue;
            }
            readStateBody(states[i], sp, layer.name, state);
            layer.states.push_back(std::move(state));
            stateJson.push_back(&states[i]);
            statePaths.push_back(sp);
        }
        // Without a state there is nothing for defaultState to index, so the whole layer is
        // dropped. Returning here also keeps front() below from being called on an empty list.
        if (layer.states.empty()) {
            r_.error(JsonReader::child(path, "states"), "a layer needs at least one state");
            return;
        }
        for (size_t i = 0; i < layer.states.size(); ++i) {
            layer.states[i].transitions =
                readTransitions(*stateJson[i], statePaths[i], "transitions", layer, false);
        }
        layer.anyState = readTransitions(j, path, "anyState", layer, true);

        // Without a "defaultState" the first state kept is used. An unknown name is reported and
        // falls back to that same state, so the index stays valid.
        std::string def = r_.text(j, path, "defaultState", layer.states.front().name);
        layer.defaultState = findState(layer, def);
        if (layer.defaultState < 0) {
            r_.error(JsonReader::child(path, "defaultState"), "no state named \"" + def + "\"");
            layer.defaultState = 0;
        }
        c_.layers.push_back(std::move(layer));
    }

    // Gives the index within this layer, or -1. Names are compared in full here, not by hash.
    static int findState(const AnimatorLayer& layer, const std::string& name) {
        for (size_t i = 0; i < layer.states.size(); ++i) {
            if (layer.states[i].name == name) return static_cast<int>(i);
        }
        return -1;
    }

    // Returns -1 both when "clip" is unusable and when no loaded clip has that name, so callers
    // need just the one test. A clip that failed to load ends up here as an unknown name.
    int clipIndex(const json& j, const std::string& path) {
        std::string name;
        if (!r_.requireText(j, path, "clip", name)) return -1;
        int i = c_.findClip(name);
        if (i < 0) r_.error(JsonReader::child(path, "clip"), "no clip named \"" + name + "\"");
        return i;
    }

    // Insists on a float because each type has its own field in the live values: an int
    // parameter's number would not show up in getFloat().
    int floatParameter(const std::string& name, const std::string& path) {
        int i = c_.findParameter(animHash(name));
        if (i < 0) {
            r_.error(path, "no parameter named \"" + name + "\"");
        } else if (c_.parameters[i].type != ParameterType::Float) {
            r_.error(path, "parameter \"" + name + "\" is not a float");
            i = -1;
        }
        return i;
    }

    void readStateBody(const json& j, const std::string& path, const std::string& layerName,
                       AnimatorState& s) {
        s.shortNameHash = animHash(s.name);
        s.fullPathHash = animHash(layerName + "." + s.name);
        s.speed = r_.number(j, path, "speed", 1.0f, -kMaxSpeed, kMaxSpeed);
        // The override has three values, so it is set only when the key is present; a missing
        // "loop" leaves -1 and the clip's own flag counts.
        if (j.contains("loop")) s.loopOverride = r_.flag(j, path, "loop", false) ? 1 : 0;
        if (j.contains("speedParameter")) {
            s.speedParameter = floatParameter(r_.text(j, path, "speedParameter"),
                                              JsonReader::child(path, "speedParameter"));
        }
        // When both keys are present, the blend wins and "clip" is not read. With neither, the
        // state keeps clip -1 and no error is raised.
        if (j.contains("blend")) {
            readBlend(j["blend"], JsonReader::child(path, "blend"), s);
        } else if (j.contains("clip")) {
            s.clip = clipIndex(j, path);
        }
        const json& behaviours = r_.array(j, path, "behaviours");
        for (size_t i = 0; i < behaviours.size(); ++i) {
            std::string bp = JsonReader::child(JsonReader::child(path, "behaviours"), i);
            BehaviourEntry entry;
            if (!r_.requireText(behaviours[i], bp, "type", entry.type)) continue;
            auto f = behaviours[i].find("fields");
            // Missing fields become an empty object, and fields of another kind are reported and
            // replaced by one. The behaviour is kept either way, and fields is an object whenever
            // an entry is stored.
            entry.fields = f == behaviours[i].end() ? json::object() : *f;
            if (!entry.fields.is_object()) {
                r_.error(JsonReader::child(bp, "fields"), "expected an object");
                entry.fields = json::object();
            }
            // Worked out now, because the reader does not live on until the behaviours are
            // instantiated.
            entry.where = r_.where(bp);
            s.behaviours.push_back(std::move(entry));
        }
    }

    void readBlend(const json& j, const std::string& path, AnimatorState& s) {
        std::string param;
        if (!r_.requireText(j, path, "parameter", param)) return;
        s.blendParameter = floatParameter(param, JsonReader::child(path, "parameter"));
        const json& children = r_.array(j, path, "children");
        for (size_t i = 0; i < children.size(); ++i) {
            std::string cp = JsonReader::child(JsonReader::child(path, "children"), i);
            BlendChild child;
            child.clip = clipIndex(children[i], cp);
            // clipIndex() has reported the reason already; the blend goes on with its other
            // children.
            if (child.clip < 0) continue;
            child.threshold = r_.number(children[i], cp, "threshold", 0);
            child.speed = r_.number(children[i], cp, "speed", 1, -kMaxSpeed, kMaxSpeed);
            s.blend.push_back(child);
        }
        // blendWeights1D() needs ascending thresholds, while the file may list them in another
        // order. The stable sort keeps children with equal thresholds in file order.
        std::stable_sort(
            s.blend.begin(), s.blend.end(),
            [](const BlendChild& a, const BlendChild& b) { return a.threshold < b.threshold; });
        if (s.blend.empty())
            r_.error(JsonReader::child(path, "children"), "a blend needs at least one clip");
        // Children without a parameter to drive them are of no use, so they go too. This comes
        // after the check for an empty blend, so a bad parameter does not also raise the message
        // about missing clips.
        if (s.blendParameter < 0) s.blend.clear();
    }

    std::vector<StateTransition> readTransitions(const json& j, const std::string& path,
                                                 const char* key, const AnimatorLayer& layer,
                                                 bool anyState) {
        std::vector<StateTransition> out;
        const json& list = r_.array(j, path, key);
        for (size_t i = 0; i < list.size(); ++i) {
            std::string tp = JsonReader::child(JsonReader::child(path, key), i);
            StateTransition t;
            std::string to;
            if (!r_.requireText(list[i], tp, "to", to)) continue;
            // Targets are looked up in this layer alone, so a transition cannot lead into another
            // layer.
            t.target = findState(layer, to);
            if (t.target < 0) {
                r_.error(JsonReader::child(tp, "to"), "no state named \"" + to + "\"");
                continue;
            }
            // It is the presence of the key that counts, not its value: "exitTime": 0 still makes
            // an exit time. The 1.0 default below merely fills the field when there is none.
            t.hasExitTime = list[i].contains("exitTime");
            // Negative exit times and durations are raised to 0 here, without a message from this
            // code. The offset below may stay negative.
            t.exitTime = std::max(0.0f, r_.number(list[i], tp, "exitTime", 1.0f,
                                                  -kMaxNormalizedTime, kMaxNormalizedTime));
            t.duration = std::max(0.0f, r_.number(list[i], tp, "duration", 0.0f,
                                                  -kMaxNormalizedTime, kMaxNormalizedTime));
            t.offset =
                r_.number(list[i], tp, "offset", 0.0f, -kMaxNormalizedTime, kMaxNormalizedTime);
            // For an ordinary transition the flag is not even read, and stays false.
            t.canTransitionToSelf = anyState && r_.flag(list[i], tp, "canTransitionToSelf", false);
            if (!readConditions(list[i], tp, t)) continue;
            // An empty condition list counts as held in holdsAll(), so without an exit time
            // nothing would hold such a transition back.
            if (t.conditions.empty() && !t.hasExitTime) {
                r_.error(tp, "a transition needs a condition or an exit time");
                continue;
            }
            out.push_back(std::move(t));
        }
        return out;
    }

    // A transition with a bad condition is dropped whole: firing it on fewer conditions
    // than written would be worse than never firing it.
    bool readConditions(const json& j, const std::string& path, StateTransition& t) {
        const json& list = r_.array(j, path, "conditions");
        // Reading goes on after a bad condition, so one load reports the faults of the whole list;
        // ok remembers that the transition must be dropped.
        bool ok = true;
        for (size_t i = 0; i < list.size(); ++i) {
            std::string cp = JsonReader::child(JsonReader::child(path, "conditions"), i);
            std::string name;
            if (!r_.requireText(list[i], cp, "parameter", name)) {
                ok = false;
                continue;
            }
            TransitionCondition c;
            c.parameter = c_.findParameter(animHash(name));
            if (c.parameter < 0) {
                r_.error(JsonReader::child(cp, "parameter"), "no parameter named \"" + name + "\"");
                ok = false;
                continue;
            }
            // Leaving out "mode" suits bools and triggers. For an int or float the default "true"
            // fails the check below, so numeric conditions have to name their comparison.
            std::string mode = r_.text(list[i], cp, "mode", "true");
            ParameterType type = c_.parameters[c.parameter].type;
            // Parsing has to come first, as modeFitsType() looks at the mode it stores. An unknown
            // word and a mode of the wrong kind share one message.
            if (!parseConditionMode(mode, c.mode) || !modeFitsType(c.mode, type)) {
                r_.error(JsonReader::child(cp, "mode"),
                         "mode \"" + mode + "\" does not fit parameter \"" + name + "\"");
                ok = false;
                continue;
            }
            // Read for bools and triggers as well, though holds() does not use it for the modes
            // they allow.
            c.threshold = r_.number(list[i], cp, "threshold", 0);
            t.conditions.push_back(c);
        }
        return ok;
    }

    JsonReader& r_;
    AnimatorController& c_;
};

// The provider used when the caller gives none. It loads the file anew on each call, so
// controllers loaded this way do not share clips.
std::shared_ptr<const AnimationClip> loadClipDirect(const std::string& path,
                                                    std::vector<std::string>& errors) {
    ClipLoadResult r = loadAnimationClip(path);
    errors.insert(errors.end(), r.errors.begin(), r.errors.end());
    return r.clip;
}

}  // namespace

ControllerLoadResult loadAnimatorController(const std::string& path, const ClipProvider& clips) {
    JsonReader reader(path);
    ControllerLoadResult result;
    json doc = reader.parseFile();
    if (!doc.is_null() && !doc.is_object()) reader.error("", "expected an object");
    // For any other document the controller stays null. Once there is an object, a controller is
    // returned however many of its entries were dropped, so callers need to look at the errors as
    // well as the pointer.
    if (doc.is_object()) {
        auto controller = std::make_shared<AnimatorController>();
        controller->path = path;
        ControllerReader cr(reader, *controller);
        cr.readParameters(doc);
        cr.readClips(doc, clips ? clips : ClipProvider(loadClipDirect));
        cr.readLayers(doc);
        result.controller = std::move(controller);
    }
    // Copied last, so that messages from parameters, clips and layers are all included.
    result.errors = reader.errors();
    return result;
}

}  // namespace engine
