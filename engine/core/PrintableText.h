#pragma once

#include <string>
#include <string_view>

namespace Velmor {

// Text from files, names and the environment is shown through these before it
// reaches a terminal or a log, so that a control character in it (an escape
// sequence that clears the screen, a line break that forges a log line) is
// shown as "\x1b" rather than acted on.

// `text` with every control character (below 0x20, and 0x7f) written as \xNN.
std::string PrintableText(std::string_view text);

// `text` in double quotes, with '"' and '\' escaped by a backslash and control
// characters as in PrintableText.
std::string QuotedText(std::string_view text);

}  // namespace Velmor
