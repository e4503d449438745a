#pragma once
#include <string>
#include <string_view>

namespace engine::graph {

// "file: /json/pointer: reason", the shape of every load error (as the asset loader's).
std::string loadErrorLine(std::string_view file, std::string_view jsonPath,
                          std::string_view reason);
// A JSON pointer one step further down: key escaped as pointers require.
std::string childPath(std::string_view path, std::string_view key);
std::string childPath(std::string_view path, size_t index);

}  // namespace engine::graph
