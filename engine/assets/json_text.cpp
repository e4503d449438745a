#include "engine/assets/json_text.h"

namespace engine {

namespace {

struct TooDeep {};

// Parser messages quote the input; keep binary junk out of the log.
std::string printable(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) c = '?';
    }
    return out;
}

}  // namespace

std::optional<nlohmann::json> parseJsonText(std::string_view text, std::string& failure) {
    // The callback sees every container as it opens, so a deep document stops the parse at
    // the limit instead of being built first.
    auto depthGuard = [](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
        if (depth >= kMaxJsonDepth && (event == nlohmann::json::parse_event_t::object_start ||
                                       event == nlohmann::json::parse_event_t::array_start)) {
            throw TooDeep{};
        }
        return true;
    };
    try {
        return nlohmann::json::parse(text.begin(), text.end(), depthGuard, true,
                                     /*ignore_comments=*/true);
    } catch (const TooDeep&) {
        failure = "malformed JSON: nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    } catch (const nlohmann::json::exception& e) {  // also numbers too large for a double
        std::string_view what = e.what();
        if (size_t end = what.find("] "); what.starts_with("[json.exception") && end != what.npos) {
            what.remove_prefix(end + 2);
        }
        failure = "malformed JSON: " + printable(what);
    }
    return std::nullopt;
}

std::string jsonSketch(const nlohmann::json& value) {
    if (value.is_array()) return "a list of " + std::to_string(value.size());
    if (value.is_object()) return "an object of " + std::to_string(value.size()) + " keys";
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > 80) text = text.substr(0, 77) + "...";
    return text;
}

}  // namespace engine
