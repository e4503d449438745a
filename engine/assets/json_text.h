#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Deepest nesting of arrays and objects a data file may have. Far above what any asset needs
// (a template's object tree nests two levels per object and stops at 128 objects), and low
// enough that code walking a document recursively cannot run out of stack.
constexpr int kMaxJsonDepth = 512;

// Parses a data file's text. A document that is malformed, holds a number too large for a
// double, or nests deeper than kMaxJsonDepth is refused: nothing, and the reason (printable,
// without the parser's exception prefix) in `failure`. Comments are allowed, as editors
// write them.
std::optional<nlohmann::json> parseJsonText(std::string_view text, std::string& failure);

// A value as an error line may quote it: scalars as written, lists and objects by their size,
// so that a message never re-serialises a whole document.
std::string jsonSketch(const nlohmann::json& value);

}  // namespace engine
