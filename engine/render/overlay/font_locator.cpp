/*
 * Finds a font file by exact name in a list of folders ordered by priority. A first pass looks
 * directly inside each folder, and only if that fails does a second pass walk the trees below
 * them. A file lying directly in a late folder therefore wins over one nested in an earlier
 * folder.
 */
#include "engine/render/overlay/font_locator.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/core/app_identity.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> fontFolders() {
    std::vector<fs::path> dirs;
    if (const char* d = appEnvironment("FONT_DIR")) dirs.emplace_back(d);
    dirs.emplace_back("/usr/share/fonts/truetype/dejavu");
    // An empty variable counts as unset; otherwise the path would become relative to the working
    // directory.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x)
        dirs.push_back(fs::path(x) / "fonts");
    if (const char* h = std::getenv("HOME"); h && *h) {
        dirs.push_back(fs::path(h) / ".local/share/fonts");
        dirs.push_back(fs::path(h) / ".fonts");
    }
    dirs.emplace_back("/usr/local/share/fonts");
    dirs.emplace_back("/usr/share/fonts");
    return dirs;
}

// Bounded so a huge or looping font tree cannot stall start-up.
constexpr int kMaxEntries = 20000;

}  // namespace

std::string findFontFile(std::string_view fileName) {
    std::error_code ec;
    for (const fs::path& dir : fontFolders()) {
        fs::path direct = dir / fileName;
        if (fs::is_regular_file(direct, ec)) return direct.string();
    }
    for (const fs::path& dir : fontFolders()) {
        if (!fs::is_directory(dir, ec)) continue;
        // The entry limit applies to each folder separately, and an error during the walk moves on
        // to the next folder.
        int seen = 0;
        for (fs::recursive_directory_iterator
                 it(dir, fs::directory_options::skip_permission_denied, ec),
             end;
             !ec && it != end && seen < kMaxEntries; it.increment(ec), ++seen) {
            if (it->path().filename() == fileName && it->is_regular_file(ec))
                return it->path().string();
        }
    }
    return {};
}

}  // namespace engine
