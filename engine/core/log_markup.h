#pragma once
#include <string>
#include <string_view>

namespace engine {

// The log's colour markup ("<color=#RRGGBB>text</color>", six or eight hexadecimal digits)
// as terminal colour codes: 24-bit foreground colours, an outer colour restored after an
// inner one ends. Anything else, malformed tags included, is copied as it stands.
std::string markupToTerminalColours(std::string_view text);

// Whether the console draws markup as colour: the stream is a terminal that takes colour
// codes (not "dumb") and NO_COLOR is not set. Files and pipes get the text as written.
bool consoleShowsColour(int fileDescriptor);

}  // namespace engine
