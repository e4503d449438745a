#pragma once
#include <cstddef>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

// The data files this process has parsed, by full path with the text they were parsed from:
// a file asked for again (the next session's level list, another load of the same scene)
// is parsed once, while a file whose text has changed on disk is parsed anew. The text is
// always read and compared, so no stale document is ever handed out, whatever the file's
// times say. Safe to use from several threads.
class ParsedDocuments {
  public:
    // The document parsed from this text of the file; nothing, with the reason in
    // `failure`, when the text does not parse (failures are not kept).
    static std::shared_ptr<const nlohmann::json> parse(const std::string& file, std::string text,
                                                       std::string& failure);
    static void clear();

    // Files kept at most (the shipped assets are about a hundred); beyond it the one asked
    // for least recently goes.
    static constexpr size_t kCapacity = 256;
};

}  // namespace engine
