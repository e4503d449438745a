#include "game/play/input_recording.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace play {
namespace {

constexpr const char* kHeader = "ragdoll-input 1";

// Hexadecimal floats read back bit for bit.
std::string exact(float v) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%a", static_cast<double>(v));
    return buf;
}

bool parseFloat(const std::string& text, float& out) {
    char* end = nullptr;
    out = std::strtof(text.c_str(), &end);
    return end && *end == '\0' && end != text.c_str();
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
    for (const FrameInput& f : frames) {
        out << exact(f.stick.x) << ' ' << exact(f.stick.y);
        for (const std::string& c : f.clicks) out << " click " << c;
        out << '\n';
    }
    out.flush();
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
    auto bad = [&](int line, const std::string& why) {
        error = path + ":" + std::to_string(line) + ": " + why;
        return std::nullopt;
    };
    std::string line;
    if (!std::getline(in, line) || line != kHeader) return bad(1, "not an input recording");
    InputRecording r;
    long long count = -1;
    std::string key;
    for (int n = 2; n <= 4; ++n) {
        if (!std::getline(in, line)) return bad(n, "ends early");
        std::istringstream fields(line);
        long long value = 0;
        if (!(fields >> key >> value)) return bad(n, "expected a name and a number");
        if (key == "seed" && value >= 0 && value <= 0xffffffffLL)
            r.seed = static_cast<uint32_t>(value);
        else if (key == "level" && value >= 0 && value < 1000000)
            r.level = static_cast<int>(value);
        else if (key == "frames" && value >= 0 && value < 100000000LL)
            count = value;
        else
            return bad(n, "unexpected \"" + key + "\" or value out of range");
    }
    if (count < 0) return bad(4, "no frame count");
    // The count comes from the file: reserve no more than a long run needs.
    r.frames.reserve(static_cast<size_t>(std::min<long long>(count, 1 << 20)));
    for (long long i = 0; i < count; ++i) {
        int n = static_cast<int>(i) + 5;
        if (!std::getline(in, line)) return bad(n, "ends before frame " + std::to_string(i));
        std::istringstream fields(line);
        std::string x, y, word;
        FrameInput f;
        if (!(fields >> x >> y) || !parseFloat(x, f.stick.x) || !parseFloat(y, f.stick.y)) {
            return bad(n, "expected the stick's two axes");
        }
        while (fields >> word) {
            std::string target;
            if (word != "click" || !(fields >> target))
                return bad(n, "expected \"click\" and a button");
            f.clicks.push_back(target);
        }
        r.frames.push_back(std::move(f));
    }
    return r;
}

}  // namespace play
