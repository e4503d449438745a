#pragma once
#include <filesystem>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// What the game reports to an analytics service.
class Analytics {
  public:
    virtual ~Analytics() = default;
    virtual void initialize() = 0;
    virtual void designEvent(const std::string& name, float value) = 0;
};

// Stand-in that keeps every design event in a table of a local SQLite file, so a person can
// read what the game reported: sqlite3 <file> "select * from design_events".
//
// Several games may share the file: a writer waits for another's lock, and an event that still
// could not be written (a lock held too long, a full disk) is kept and written with the next
// one, or when the analytics closes. A damaged file is set aside as "<name>.corrupt-<time>"
// and replaced by an empty one, as the settings store does.
class LocalAnalytics : public Analytics {
  public:
    struct Event {
        std::string name;
        float value;
        double time;  // seconds since the epoch
    };

    // Defaults to analytics.db in the user data folder, or $PREFIX_ANALYTICS_FILE.
    explicit LocalAnalytics(std::filesystem::path file = defaultPath());
    ~LocalAnalytics() override;
    LocalAnalytics(const LocalAnalytics&) = delete;
    LocalAnalytics& operator=(const LocalAnalytics&) = delete;

    void initialize() override;
    void designEvent(const std::string& name, float value) override;

    bool initialized() const { return initialized_; }
    // Events recorded by this process, in order.
    const std::vector<Event>& events() const { return events_; }
    const std::filesystem::path& path() const { return path_; }
    static std::filesystem::path defaultPath();

    // How long a write waits for another game holding the file.
    static constexpr int kBusyTimeoutMs = 10000;

  private:
    void open();
    bool openFile(std::string& reason, bool& badFile);
    void close();
    // Writes the events not yet in the file; false (they stay queued) when it cannot.
    bool writePending();

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;  // prepared once per open file
    bool initialized_ = false;
    std::vector<Event> events_;
    size_t written_ = 0;  // events_ before this index are in the file
    bool failureReported_ = false;
    std::string lastError_;
};

}  // namespace engine
