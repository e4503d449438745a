/*
 * Turns the command line into one Options value, or into an error text, and checks the chosen
 * levels against the size of the level table. Parsing is a single left-to-right pass in which an
 * option that takes a value also consumes the argument after it. It stops at the first bad
 * argument, and a repeated single-value option keeps its last value. Parsing knows nothing of the
 * level table, so levelRangeError runs afterwards, once the caller has the count.
 */
#include "app/options.h"

#include <algorithm>
#include <charconv>

namespace app {

namespace {
// Succeeds only when the number fills the whole string: "12" passes, while "12x", "", "+5" and a
// value too big for int fail. A minus sign is accepted, so callers check the sign themselves.
// After a failure out may already be changed, as "12x" leaves 12 in it.
bool toInt(const std::string& s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

std::string usage() {
    return "usage: play [--headless] [--level N] [--levels A-B] [--seed S] [--frames N]\n"
           "            [--reset-progress] [--record FILE] [--replay FILE] [--verify]\n"
           "            [--scene NAME] [--screenshot FILE] [--soak N] [--demo]\n"
           "            [--print-schedule] [--size WxH]\n"
           "            [--screen title|hud|pause|win|lose --screenshot FILE]\n"
           "            [--solution ASSET] (with --demo: steer by this solution file)\n"
           "       play --check FILE...   (level, template, scene, graph, controller files)\n";
}

std::string levelRangeError(const Options& o, int count) {
    const std::string table = count > 0
                                  ? "the level table has levels 0 to " + std::to_string(count - 1)
                                  : std::string("the level table is empty");
    if (o.level && *o.level >= count)
        return "--level " + std::to_string(*o.level) + ": no such level; " + table;
    // Reading levelFrom here relies on parseOptions setting both ends together. The message names
    // the first missing level of the range: with 10 levels, 8-12 reports level 10 and 12-15
    // reports level 12.
    if (o.levelTo && *o.levelTo >= count) {
        return "--levels " + std::to_string(*o.levelFrom) + "-" + std::to_string(*o.levelTo) +
               ": no such level " + std::to_string(std::max(*o.levelFrom, count)) + "; " + table;
    }
    return {};
}

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i on to the value, so the main loop doesn't read it as an option. The next
        // argument is taken whatever it looks like, even another option. The reference a still
        // names the option for error messages.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        // Writes out only on success. Zero is allowed, negative numbers are not.
        auto intValue = [&](std::optional<int>& out) {
            std::string v;
            int n = 0;
            if (!value(v)) return false;
            if (!toInt(v, n) || n < 0) {
                error = a + " needs a whole number, not \"" + v + "\"";
                return false;
            }
            out = n;
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--level") {
            if (!intValue(o.level)) return std::nullopt;
        } else if (a == "--levels") {
            if (!value(v)) return std::nullopt;
            // Splitting at the first dash makes "-3-5" fail on an empty start, and "2--5" fail
            // because its end is -5. Equal ends, as in 4-4, are one level.
            auto dash = v.find('-');
            int from = 0, to = 0;
            if (dash == std::string::npos || !toInt(v.substr(0, dash), from) ||
                !toInt(v.substr(dash + 1), to) || from < 0 || to < from) {
                error = "--levels needs a range like 2-5, not \"" + v + "\"";
                return std::nullopt;
            }
            o.levelFrom = from;
            o.levelTo = to;
        } else if (a == "--seed") {
            // Read as an int, so the largest seed is the largest int, and the cast never sees a
            // negative.
            std::optional<int> s;
            if (!intValue(s)) return std::nullopt;
            o.seed = static_cast<unsigned>(*s);
        } else if (a == "--frames") {
            if (!intValue(o.frames)) return std::nullopt;
        } else if (a == "--soak") {
            if (!intValue(o.soak)) return std::nullopt;
        } else if (a == "--reset-progress") {
            o.resetProgress = true;
        } else if (a == "--size") {
            if (!value(v)) return std::nullopt;
            auto x = v.find('x');
            int w = 0, h = 0;
            if (x == std::string::npos || !toInt(v.substr(0, x), w) || !toInt(v.substr(x + 1), h) ||
                w < 64 || h < 64 || w > 8192 || h > 8192) {
                error =
                    "--size needs a window size like 540x960 (64 to 8192 each), not \"" + v + "\"";
                return std::nullopt;
            }
            o.width = w;
            o.height = h;
        } else if (a == "--screen") {
            if (!value(o.screen)) return std::nullopt;
        } else if (a == "--demo") {
            o.demo = true;
        } else if (a == "--verify") {
            o.verify = true;
        } else if (a == "--record") {
            if (!value(o.recordFile)) return std::nullopt;
        } else if (a == "--replay") {
            if (!value(o.replayFile)) return std::nullopt;
        } else if (a == "--solution") {
            if (!value(o.solutionFile)) return std::nullopt;
        } else if (a == "--screenshot") {
            if (!value(o.screenshotFile)) return std::nullopt;
        } else if (a == "--scene") {
            if (!value(o.scene)) return std::nullopt;
        } else if (a == "--print-schedule") {
            o.printSchedule = true;
        } else if (a == "--check") {
            // Every argument up to the next option is a file to check.
            while (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) {
                // Leaves i on the last file, so the loop's own step lands on the next option. Only
                // a leading "--" ends the list.
                o.checkFiles.push_back(args[++i]);
            }
            if (o.checkFiles.empty()) {
                error = "--check needs at least one file";
                return std::nullopt;
            }
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on, so a bad argument after --help is still an error.
            o.help = true;
        } else {
            error = "unknown option \"" + a + "\"";
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace app
