#pragma once
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// Reads fields of an animation data file and collects errors as "<file>: <JSON path>:
// <reason>". A field that is missing takes its default; one of the wrong kind is reported
// and takes its default too, so one bad value never loses the rest of the file.
class JsonReader {
  public:
    explicit JsonReader(std::string file) : file_(std::move(file)) {}

    // Parses the whole file; on failure reports and returns a null value.
    nlohmann::json parseFile();

    void error(const std::string& path, const std::string& reason);
    const std::vector<std::string>& errors() const { return errors_; }
    const std::string& file() const { return file_; }
    std::string where(const std::string& path) const { return file_ + ": " + path; }

    // A number field that fits a float; one out of [lo, hi] is reported and takes the fallback.
    float number(const nlohmann::json& obj, const std::string& path, const char* key,
                 float fallback, float lo = -kLargest, float hi = kLargest);
    bool flag(const nlohmann::json& obj, const std::string& path, const char* key, bool fallback);
    std::string text(const nlohmann::json& obj, const std::string& path, const char* key,
                     const std::string& fallback = {});
    // A required string field: reported when missing.
    bool requireText(const nlohmann::json& obj, const std::string& path, const char* key,
                     std::string& out);
    // An array field (missing reads as empty); reported when present and not an array.
    const nlohmann::json& array(const nlohmann::json& obj, const std::string& path,
                                const char* key);
    bool vec3(const nlohmann::json& value, const std::string& path, Vec3& out);

    // Reads one JSON number as a float within [lo, hi], reporting it otherwise.
    bool toFloat(const nlohmann::json& value, const std::string& path, float& out,
                 float lo = -kLargest, float hi = kLargest);

    static constexpr float kLargest = std::numeric_limits<float>::max();

    static std::string child(const std::string& path, std::string_view key);
    static std::string child(const std::string& path, size_t index);

  private:
    std::string file_;
    std::vector<std::string> errors_;
};

}  // namespace engine
