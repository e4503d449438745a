#pragma once
#include <string>
#include <string_view>

namespace engine {

// The path of an installed font file, found at run time: $PREFIX_FONT_DIR (the app's prefix) first,
// then the usual font folders of the system and of the user (searched below them). Empty when none.
std::string findFontFile(std::string_view fileName);

}  // namespace engine
