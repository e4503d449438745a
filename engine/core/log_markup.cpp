#include "engine/core/log_markup.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace engine {

namespace {

constexpr std::string_view kOpen = "<color=#";
constexpr std::string_view kClose = "</color>";

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The colour code of an opening tag at the start of `s`, and the tag's length; 0 when `s`
// does not start with a well-formed one.
size_t readOpenTag(std::string_view s, std::string& code) {
    if (s.substr(0, kOpen.size()) != kOpen) return 0;
    size_t end = s.find('>', kOpen.size());
    if (end == std::string_view::npos) return 0;
    std::string_view hex = s.substr(kOpen.size(), end - kOpen.size());
    if (hex.size() != 6 && hex.size() != 8) return 0;
    int rgb[3];
    for (int i = 0; i < 3; ++i) {
        int hi = hexDigit(hex[2 * i]), lo = hexDigit(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return 0;
        rgb[i] = hi * 16 + lo;
    }
    if (hex.size() == 8 && (hexDigit(hex[6]) < 0 || hexDigit(hex[7]) < 0)) return 0;
    code = "\x1b[38;2;" + std::to_string(rgb[0]) + ";" + std::to_string(rgb[1]) + ";" +
           std::to_string(rgb[2]) + "m";
    return end + 1;
}

}  // namespace

std::string markupToTerminalColours(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 16);
    std::vector<std::string> open;  // the colours in force, innermost last
    for (size_t i = 0; i < text.size();) {
        std::string code;
        if (size_t n = readOpenTag(text.substr(i), code)) {
            out += code;
            open.push_back(std::move(code));
            i += n;
        } else if (!open.empty() && text.substr(i, kClose.size()) == kClose) {
            open.pop_back();
            out += open.empty() ? std::string("\x1b[0m") : open.back();
            i += kClose.size();
        } else {
            out += text[i++];
        }
    }
    if (!open.empty()) out += "\x1b[0m";  // an unclosed colour does not leak into the next line
    return out;
}

bool consoleShowsColour(int fileDescriptor) {
    if (!isatty(fileDescriptor)) return false;
    const char* noColour = std::getenv("NO_COLOR");
    if (noColour && *noColour) return false;
    const char* term = std::getenv("TERM");
    return !(term && std::strcmp(term, "dumb") == 0);
}

}  // namespace engine
