/*
 * Turns clip JSON into an AnimationClip, collecting messages in the reader instead of stopping at
 * the first fault. A bad key or bone track is skipped and the rest is kept; a document that is not
 * an object, or has no usable name, gives no clip. The length is settled before the tracks because
 * key times are checked against it.
 */
#include "engine/anim/clip_file.h"

#include "engine/anim/json_reader.h"

namespace engine {

namespace {

// An hour of animation, and the root lifted or lowered by ten metres, are beyond any clip of a
// character; larger values are typing mistakes that would break the sampling arithmetic.
constexpr float kMaxClipLength = 3600.0f;
constexpr float kMaxRootOffset = 10.0f;

// Reads the ascending key times of one track; reports keys out of order or out of range.
bool readKeyTime(const nlohmann::json& key, const std::string& path, float length, float previous,
                 JsonReader& reader, float& time) {
    // find() on a JSON value that is not an object gives end(), so a key written as a bare number
    // is reported here too.
    auto it = key.find("time");
    if (it == key.end() || !it->is_number()) {
        reader.error(JsonReader::child(path, "time"), "expected a number");
        return false;
    }
    if (!reader.toFloat(*it, JsonReader::child(path, "time"), time)) return false;
    // The small tolerance lets a last key sit on the clip's end despite rounding: with length 1, a
    // time of 1.00005 passes and 1.001 does not.
    if (time < 0 || time > length + 1e-4f) {
        reader.error(JsonReader::child(path, "time"), "outside the clip's length");
        return false;
    }
    // Equal times pass; findKeySpan guards its division against a span of zero.
    if (time < previous) {
        reader.error(JsonReader::child(path, "time"), "key times must ascend");
        return false;
    }
    return true;
}

void readBoneTrack(const std::string& bone, const nlohmann::json& keys, const std::string& path,
                   AnimationClip& clip, JsonReader& reader) {
    if (!keys.is_array()) {
        reader.error(path, "expected an array of keys");
        return;
    }
    RotationTrack track;
    track.bone = bone;
    for (size_t i = 0; i < keys.size(); ++i) {
        std::string kp = JsonReader::child(path, i);
        float time = 0;
        Vec3 euler;
        // Compared with the last key kept, so a rejected key does not constrain those after it.
        float previous = track.times.empty() ? 0.0f : track.times.back();
        if (!readKeyTime(keys[i], kp, clip.length, previous, reader, time)) continue;
        auto e = keys[i].find("euler");
        if (e == keys[i].end() || !reader.vec3(*e, JsonReader::child(kp, "euler"), euler)) {
            if (e == keys[i].end()) reader.error(JsonReader::child(kp, "euler"), "missing");
            continue;
        }
        // Time and value are added together, after both were read, so the two lists stay the same
        // length.
        track.times.push_back(time);
        track.values.push_back(quatFromEuler(euler));
    }
    // Keep neighbouring keys in one hemisphere so interpolation takes the short way.
    for (size_t i = 1; i < track.values.size(); ++i) {
        // q and -q are the same rotation. Working forwards compares each key with its neighbour's
        // final sign, so one flip carries on down the track.
        if (glm::dot(track.values[i - 1], track.values[i]) < 0) track.values[i] = -track.values[i];
    }
    // Has to follow the sign changes, since the segments are worked out from the final values.
    track.prepare();
    // A bone left without usable keys gets no track and so keeps its rest pose.
    if (!track.values.empty()) clip.tracks.push_back(std::move(track));
}

void readRootHeight(const nlohmann::json& keys, const std::string& path, AnimationClip& clip,
                    JsonReader& reader) {
    for (size_t i = 0; i < keys.size(); ++i) {
        std::string kp = JsonReader::child(path, i);
        float time = 0;
        float previous = clip.rootHeight.times.empty() ? 0.0f : clip.rootHeight.times.back();
        if (!readKeyTime(keys[i], kp, clip.length, previous, reader, time)) continue;
        auto v = keys[i].find("value");
        float height = 0;
        if (v == keys[i].end()) {
            reader.error(JsonReader::child(kp, "value"), "expected a number");
            continue;
        }
        if (!reader.toFloat(*v, JsonReader::child(kp, "value"), height, -kMaxRootOffset,
                            kMaxRootOffset))
            continue;
        clip.rootHeight.times.push_back(time);
        clip.rootHeight.values.push_back(height);
    }
}

}  // namespace

std::shared_ptr<AnimationClip> readAnimationClip(const nlohmann::json& doc, JsonReader& reader) {
    if (!doc.is_object()) {
        reader.error("", "expected an object");
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    if (!reader.requireText(doc, "", "name", clip->name)) return nullptr;
    clip->length = reader.number(doc, "", "length", 1.0f, 0.0f, kMaxClipLength);
    // A length of zero is reported but does not lose the clip: it goes on with one second, and the
    // key times below are checked against that.
    if (clip->length <= 0) {
        reader.error("/length", "must be greater than 0");
        clip->length = 1.0f;
    }
    clip->loop = reader.flag(doc, "", "loop", false);
    readRootHeight(reader.array(doc, "", "rootHeight"), "/rootHeight", *clip, reader);

    auto bones = doc.find("bones");
    if (bones != doc.end()) {
        if (!bones->is_object()) {
            reader.error("/bones", "expected an object of bone names");
        } else {
            for (auto it = bones->begin(); it != bones->end(); ++it) {
                readBoneTrack(it.key(), it.value(), JsonReader::child("/bones", it.key()), *clip,
                              reader);
            }
        }
    }
    return clip;
}

ClipLoadResult loadAnimationClip(const std::string& path) {
    JsonReader reader(path);
    nlohmann::json doc = reader.parseFile();
    ClipLoadResult result;
    // With a null document the clip stays null and the result carries just the reader's errors.
    if (!doc.is_null()) result.clip = readAnimationClip(doc, reader);
    result.errors = reader.errors();
    return result;
}

}  // namespace engine
