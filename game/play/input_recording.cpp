/*
 * Writes a run's inputs to a text file and reads them back strictly enough to replay them. The
 * file is a version line, three named numbers, one line per frame with its state hash and events,
 * and a last line with the outcome. Saving and loading share the key names and event words, so a
 * change to either changes the format. Loading stops at the first line it can't accept and reports
 * the file, the line and the reason instead of returning part of a recording.
 */
#include "game/play/input_recording.h"

#include <algorithm>
#include <array>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace play {
namespace {

using engine::InputEvent;
using engine::Key;

// load() compares the whole line, number included, so raising the number makes it turn down files
// in the older format.
constexpr const char* kHeader = "ragdoll-input 2";

// Must stay in the order of the Key values, since a key's value is its index here: "A" is at index
// 3, and keyNamed() casts 3 back to a Key.
constexpr std::array<const char*, static_cast<size_t>(Key::Count)> kKeyNames = {
    "Space", "C", "W", "A", "S", "D", "Up", "Down", "Left", "Right", "Escape", "Return", "F5"};
// The array is sized by Key::Count and unfilled entries are null, so a key added without a name
// stops the build here. Names in the wrong order would still pass.
static_assert(kKeyNames.back() != nullptr, "every key has its name in recordings");

std::optional<Key> keyNamed(const std::string& name) {
    for (size_t i = 0; i < kKeyNames.size(); ++i) {
        if (name == kKeyNames[i]) return static_cast<Key>(i);
    }
    return std::nullopt;
}

// Hexadecimal floats read back bit for bit.
std::string exact(float v) {
    // Widening to double loses nothing. For example, 1.5 is typically written as 0x1.8p+0, and
    // strtof reads that back as exactly 1.5.
    char buf[48];
    std::snprintf(buf, sizeof buf, "%a", static_cast<double>(v));
    return buf;
}

bool parseFloat(const std::string& text, float& out) {
    char* end = nullptr;
    out = std::strtof(text.c_str(), &end);
    // The whole text must be a number: "1.5x" leaves text over, an empty string consumes nothing,
    // and "inf" or "nan" parse but are not finite.
    return end && *end == '\0' && end != text.c_str() && std::isfinite(out);
}

bool parseHash(const std::string& text, uint64_t& out) {
    // hex() pads to 16 digits, so any other length is a damaged hash.
    if (text.size() != 16) return false;
    char* end = nullptr;
    out = std::strtoull(text.c_str(), &end, 16);
    return end && *end == '\0';
}

std::string hex(uint64_t v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%016" PRIx64, v);
    return buf;
}

// parseFrame() matches these same words, so the two have to change together.
const char* pointerWord(InputEvent::Type t) {
    switch (t) {
        case InputEvent::Type::PointerDown:
            return "down";
        case InputEvent::Type::PointerMove:
            return "move";
        case InputEvent::Type::PointerUp:
            return "up";
        case InputEvent::Type::KeyDown:
            return "key-down";
        case InputEvent::Type::KeyUp:
            return "key-up";
    }
    return "?";
}

void write(std::ostream& out, const InputEvent& e) {
    out << ' ' << pointerWord(e.type);
    if (e.isPointer()) {
        out << ' ' << e.pointer << ' ' << exact(e.pixel.x) << ' ' << exact(e.pixel.y);
    } else {
        out << ' ' << kKeyNames[static_cast<size_t>(e.key)];
    }
}

// One frame's line: the state hash after it, then its events. Empty on success, else why not.
std::string parseFrame(const std::string& line, FrameInput& f, uint64_t& hash) {
    std::istringstream fields(line);
    std::string word;
    // The hash comes first, so a frame without input is still a valid line holding just its hash.
    if (!(fields >> word) || !parseHash(word, hash)) return "expected the frame's state hash";
    while (fields >> word) {
        InputEvent e;
        if (word == "down" || word == "move" || word == "up") {
            e.type = word == "down"   ? InputEvent::Type::PointerDown
                     : word == "move" ? InputEvent::Type::PointerMove
                                      : InputEvent::Type::PointerUp;
            std::string x, y;
            // The coordinates are taken as words and go through parseFloat(), because stream
            // extraction can't be relied on to read hexadecimal floats.
            if (!(fields >> e.pointer >> x >> y) || !parseFloat(x, e.pixel.x) ||
                !parseFloat(y, e.pixel.y)) {
                return "expected a pointer and two finite coordinates after \"" + word + "\"";
            }
        } else if (word == "key-down" || word == "key-up") {
            e.type = word == "key-down" ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
            std::string name;
            // If the line ends after the event word, the name is empty and the error reports an
            // unknown key "".
            std::optional<Key> k = fields >> name ? keyNamed(name) : std::nullopt;
            if (!k) return "unknown key \"" + name + "\"";
            e.key = *k;
        } else {
            return "unknown event \"" + word + "\"";
        }
        f.events.push_back(e);
    }
    return {};
}

}  // namespace

bool InputRecording::save(const std::string& path, std::string& error) const {
    std::ofstream out(path, std::ios::trunc);
    if (!out) {
        error = path + ": cannot be written";
        return false;
    }
    out << kHeader << "\nseed " << seed << "\nlevel " << level << "\nframes " << frames.size()
        << "\n";
    for (size_t i = 0; i < frames.size(); ++i) {
        // A frame without a recorded hash gets zero, which keeps the line in the form parseFrame()
        // expects.
        out << hex(i < stateHashes.size() ? stateHashes[i] : 0);
        for (const InputEvent& e : frames[i].events) write(out, e);
        out << '\n';
    }
    out << "outcome " << outcome << '\n';
    out.flush();
    out.close();
    // Checked after closing, because buffered output may fail only when it reaches the disk, for
    // instance when that is full.
    if (!out) {
        error = path + ": writing failed";
        return false;
    }
    return true;
}

std::optional<InputRecording> InputRecording::load(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return std::nullopt;
    }
    auto bad = [&](long long line, const std::string& why) {
        error = path + ":" + std::to_string(line) + ": " + why;
        return std::nullopt;
    };
    // Recordings edited on other systems may end their lines with CR LF.
    std::string line;
    auto next = [&] {
        if (!std::getline(in, line)) return false;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return true;
    };
    if (!next()) return bad(1, "not an input recording");
    // Tested before the general mismatch, so a recording with another version number gets a
    // message of its own.
    if (line.rfind("ragdoll-input ", 0) == 0 && line != kHeader)
        return bad(1, "a recording of another version (\"" + line + "\"); record it again");
    if (line != kHeader) return bad(1, "not an input recording");
    InputRecording r;
    long long count = -1;
    std::string key;
    for (int n = 2; n <= 4; ++n) {
        if (!next()) return bad(n, "ends early");
        std::istringstream fields(line);
        long long value = 0;
        if (!(fields >> key >> value)) return bad(n, "expected a name and a number");
        // The ranges are checked on the wide value, before the casts could cut it down; the
        // largest seed is 4294967295.
        if (key == "seed" && value >= 0 && value <= 0xffffffffLL)
            r.seed = static_cast<uint32_t>(value);
        else if (key == "level" && value >= 0 && value < 1000000)
            r.level = static_cast<int>(value);
        else if (key == "frames" && value >= 0 && value < 100000000LL)
            count = value;
        else
            return bad(n, "unexpected \"" + key + "\" or value out of range");
    }
    // The three lines are matched by name, not by position, so a repeated "seed" or "level" can
    // take the place of "frames" and leave the count at -1.
    if (count < 0) return bad(4, "no frame count");
    // The count comes from the file: reserve no more than a long run needs.
    size_t reserve = static_cast<size_t>(std::min<long long>(count, 1 << 20));
    r.frames.reserve(reserve);
    r.stateHashes.reserve(reserve);
    for (long long i = 0; i < count; ++i) {
        long long n = i + 5;
        if (!next()) return bad(n, "ends before frame " + std::to_string(i));
        FrameInput f;
        uint64_t hash = 0;
        std::string why = parseFrame(line, f, hash);
        if (!why.empty()) return bad(n, why);
        r.frames.push_back(std::move(f));
        r.stateHashes.push_back(hash);
    }
    if (!next() || line.rfind("outcome ", 0) != 0) return bad(count + 5, "expected the outcome");
    // Skips the 8 characters of "outcome " and keeps the rest unchanged, since a replay compares
    // this text as a whole.
    r.outcome = line.substr(8);
    return r;
}

}  // namespace play
