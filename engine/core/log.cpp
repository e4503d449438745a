/*
 * Passes messages through one level filter and on to the console and any added sinks, all under
 * one mutex that also guards the settings and the sink list. Sinks run inside that lock, on the
 * thread that logged, so a sink's write must not call back into the log.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/log_markup.h"

namespace engine {

namespace {
struct LogState {
    std::mutex mutex;
    LogLevel filter = LogLevel::Exception;
    bool consoleEnabled = true;
    ConsoleLogSink console;
    std::vector<std::shared_ptr<LogSink>> sinks;
};

// A function-local static is built on first use, so logging from another file's static initialiser
// finds the state ready.
LogState& state() {
    static LogState s;
    return s;
}
}  // namespace

const char* logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Error:
            return "error";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Info:
            return "info";
        case LogLevel::Exception:
            return "exception";
    }
    return "?";
}

void ConsoleLogSink::write(LogLevel level, std::string_view message) {
    std::FILE* out = level == LogLevel::Info ? stdout : stderr;
    // Declared outside the branch because message may be pointed at its text, which the prints
    // below still read.
    std::string coloured;
    if (message.find("<color=#") != std::string_view::npos && consoleShowsColour(fileno(out))) {
        coloured = markupToTerminalColours(message);
        message = coloured;
    }
    if (level == LogLevel::Info) {
        std::fprintf(out, "%.*s\n", static_cast<int>(message.size()), message.data());
    } else {
        std::fprintf(out, "[%s] %.*s\n", logLevelName(level), static_cast<int>(message.size()),
                     message.data());
    }
    std::fflush(out);
}

// Opens for appending; if that fails, file_ stays null and write drops its messages.
FileLogSink::FileLogSink(const std::string& path) : file_(std::fopen(path.c_str(), "a")) {}

FileLogSink::~FileLogSink() {
    if (file_) std::fclose(file_);
}

void FileLogSink::write(LogLevel level, std::string_view message) {
    if (!file_) return;
    std::fprintf(file_, "[%s] %.*s\n", logLevelName(level), static_cast<int>(message.size()),
                 message.data());
    std::fflush(file_);
}

void CaptureLogSink::write(LogLevel level, std::string_view message) {
    lines_.push_back({level, std::string(message)});
}

bool CaptureLogSink::contains(std::string_view fragment) const {
    return count(fragment) > 0;
}

// Counts lines that hold the fragment, not occurrences: a line with it twice adds one, and an
// empty fragment matches each line.
int CaptureLogSink::count(std::string_view fragment) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) {
        return l.text.find(fragment) != std::string::npos;
    }));
}

void Log::write(LogLevel level, std::string_view message) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // With the filter at Warning (1), Error (0) and Warning pass, while Info (2) and Exception (3)
    // stop here and reach neither console nor captures.
    if (static_cast<int>(level) > static_cast<int>(s.filter)) return;
    if (s.consoleEnabled) s.console.write(level, message);
    for (auto& sink : s.sinks) sink->write(level, message);
}

void Log::setFilter(LogLevel level) {
    std::lock_guard lock(state().mutex);
    state().filter = level;
}

LogLevel Log::filter() {
    std::lock_guard lock(state().mutex);
    return state().filter;
}

void Log::addSink(std::shared_ptr<LogSink> sink) {
    std::lock_guard lock(state().mutex);
    state().sinks.push_back(std::move(sink));
}

void Log::removeSink(const std::shared_ptr<LogSink>& sink) {
    std::lock_guard lock(state().mutex);
    auto& v = state().sinks;
    // Removes all entries equal to the pointer, so a sink added twice goes in one call; an unknown
    // one changes nothing.
    v.erase(std::remove(v.begin(), v.end(), sink), v.end());
}

void Log::setConsoleEnabled(bool enabled) {
    std::lock_guard lock(state().mutex);
    state().consoleEnabled = enabled;
}

ScopedLogCapture::ScopedLogCapture() : sink_(std::make_shared<CaptureLogSink>()) {
    Log::addSink(sink_);
}

ScopedLogCapture::~ScopedLogCapture() {
    Log::removeSink(sink_);
}

}  // namespace engine
