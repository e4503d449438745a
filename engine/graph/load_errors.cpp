/*
 * Builds the text of load errors and the JSON pointers inside them.
 */
#include "engine/graph/load_errors.h"

namespace engine::graph {

std::string loadErrorLine(std::string_view file, std::string_view jsonPath,
                          std::string_view reason) {
    std::string line(file);
    line += ": ";
    // An empty pointer means the document root and is shown as "/".
    line += jsonPath.empty() ? "/" : jsonPath;
    line += ": ";
    line += reason;
    return line;
}

std::string childPath(std::string_view path, std::string_view key) {
    std::string out(path);
    out += '/';
    // Escaping one character at a time keeps the "~" of an inserted "~1" from being escaped again:
    // "a/b~c" becomes "a~1b~0c".
    for (char c : key) {
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}

std::string childPath(std::string_view path, size_t index) {
    return std::string(path) + "/" + std::to_string(index);
}

}  // namespace engine::graph
