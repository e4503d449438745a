#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Ordered so that a message passes the filter when its level is at or below the filter
// level: the "Exception" filter lets every level through.
enum class LogLevel { Error = 0, Warning = 1, Info = 2, Exception = 3 };

const char* logLevelName(LogLevel level);

class LogSink {
  public:
    virtual ~LogSink() = default;
    virtual void write(LogLevel level, std::string_view message) = 0;
};

// Console sink: errors go to stderr. Colour markup shows as colour on a terminal and is kept
// as written when the output is a file or a pipe.
class ConsoleLogSink : public LogSink {
  public:
    void write(LogLevel level, std::string_view message) override;
};

class FileLogSink : public LogSink {
  public:
    explicit FileLogSink(const std::string& path);
    ~FileLogSink() override;
    void write(LogLevel level, std::string_view message) override;

  private:
    std::FILE* file_ = nullptr;
};

// Keeps every line in memory; tests read them back.
class CaptureLogSink : public LogSink {
  public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    void write(LogLevel level, std::string_view message) override;
    const std::vector<Line>& lines() const { return lines_; }
    bool contains(std::string_view fragment) const;
    int count(std::string_view fragment) const;
    void clear() { lines_.clear(); }

  private:
    std::vector<Line> lines_;
};

// The engine's log. Process-wide like a real engine's console; sinks are shared pointers so
// a test can add a capture and remove it again.
class Log {
  public:
    static void info(std::string_view message) { write(LogLevel::Info, message); }
    static void warning(std::string_view message) { write(LogLevel::Warning, message); }
    static void error(std::string_view message) { write(LogLevel::Error, message); }
    static void exception(std::string_view message) { write(LogLevel::Exception, message); }
    static void write(LogLevel level, std::string_view message);

    static void setFilter(LogLevel level);
    static LogLevel filter();

    static void addSink(std::shared_ptr<LogSink> sink);
    static void removeSink(const std::shared_ptr<LogSink>& sink);
    // The console sink is present by default; tests and tools may silence it.
    static void setConsoleEnabled(bool enabled);
};

// Adds a capture sink for its lifetime.
class ScopedLogCapture {
  public:
    ScopedLogCapture();
    ~ScopedLogCapture();
    CaptureLogSink& operator*() { return *sink_; }
    CaptureLogSink* operator->() { return sink_.get(); }

  private:
    std::shared_ptr<CaptureLogSink> sink_;
};

}  // namespace engine
